#pragma once

#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace bb {

struct DesktopHostOptions {
    std::string logPath;           // "" = "host.log" in the writable folder
    bool openUrls = true;          // false in headless runs: URLs are logged, never opened
    std::string opener = "xdg-open";  // started with the URL as its only argument, found on PATH
    std::string storePageUrl;      // this app's rating page (gotoComment)
    std::string makerPageUrl;      // the maker's web page (gotoDevelopmentWeb)
};

// The host side of the app on a desktop. Registers the five static methods of the activity
// class with HostBridge; every call is appended as one JSON line to the log:
//   {"class": "...", "method": "gotoOtherGame", "signature": "(Ljava/lang/String;)V", "args": ["https://..."]}
// Opening a page starts the opener directly (posix_spawn, no shell), only for http and https.
class DesktopHost {
public:
    static constexpr const char* kActivityClass = "com.kavoplay.gearbeast.clawstorm.AppActivity";

    static void install(const DesktopHostOptions& options);   // registers the methods
    static void uninstall();                                   // unregisters; waits for openers
    static const DesktopHostOptions& options();
    static std::string logPath();

    // Starts the opener for an http(s) URL; false (one log line) when refused, disabled or the
    // opener cannot be started. Does not wait for the opener.
    static bool openUrl(const std::string& url);
    static bool isOpenableUrl(const std::string& url);  // http:// or https:// with a host and no control characters
    static void waitForOpeners();                        // reaps every opener started so far

    static std::string callToJson(const std::string& method, const std::string& signature,
                                  const std::vector<HostArg>& args);
};

}  // namespace bb
