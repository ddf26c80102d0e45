#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/host/ActivityMethods.h"
#include "engine/host/HostBackend.h"

namespace bb {

struct DesktopHostOptions {
    std::string logPath;           // "" = "host.log" in the writable folder
    bool openUrls = true;          // false in headless runs: URLs are logged, never opened
    std::string opener = "xdg-open";  // started with the URL as its only argument, found on PATH
    std::string storePageUrl;      // this app's rating page (gotoComment)
    std::string makerPageUrl;      // the maker's web page (gotoDevelopmentWeb)
};

// The host side of the app on a desktop: the five static methods of the activity class, for
// HostBridge once installed as Backend<HostBackend>. Every call is appended as one JSON line to
// the log:
//   {"class": "...", "method": "gotoOtherGame", "signature": "(Ljava/lang/String;)V", "args": ["https://..."]}
// Opening a page starts the opener directly (posix_spawn, no shell), only for http and https.
//
// Implements: HostBackend for the activity class's analytics, gotoOtherGame, gotoComment,
// gotoDevelopmentWeb and setLoadingHide.
// Does not implement: any other class or method (they are not found), analytics beyond the log
// line, setLoadingHide beyond the log line (a desktop has no loading picture to hide).
//
//   static DesktopHost host(options);
//   Backend<HostBackend>::install(&host);
class DesktopHost : public HostBackend {
public:
    static constexpr const char* kActivityClass = ActivityMethods::kActivityClass;

    explicit DesktopHost(DesktopHostOptions options = {});
    ~DesktopHost() override;   // uninstalls itself if still installed; does not wait for running openers
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    bool hasMethod(const std::string& className, const std::string& method,
                   const std::string& signature) const override;
    void call(const HostCall& call) override;   // logs the call, then opens a page for the goto... methods

    const DesktopHostOptions& options() const { return options_; }
    std::string logPath() const;

    // Starts the opener for an http(s) URL; false (one log line) when refused, disabled or the
    // opener cannot be started. Does not wait for the opener.
    bool openUrl(const std::string& url);
    void waitForOpeners();                               // waits for and reaps every opener started so far (tests)
    static bool isOpenableUrl(const std::string& url);  // http:// or https:// with a host and no control characters

    static std::string callToJson(const std::string& method, const std::string& signature,
                                  const std::vector<HostArg>& args);

private:
    void reapFinishedOpeners();
    void openConfiguredPage(const std::string& url, const char* what);

    DesktopHostOptions options_;
    std::vector<pid_t> openers_;  // started and not yet reaped
};

}  // namespace bb
