#pragma once

#include <string>

#include "engine/host/HostBackend.h"

namespace bb {

struct WebHostOptions {
    std::string storePageUrl;   // this app's rating page (gotoComment)
    std::string makerPageUrl;   // the maker's web page (gotoDevelopmentWeb)
};

// The host side of the app in a browser page: the activity class's five static methods, for
// HostBridge once installed as Backend<HostBackend>. Every call is one JSON line, the same line
// the desktop host writes to host.log, printed to the browser console as "host: {...}" and
// appended to host.log in the writable folder. A page is opened in a new tab (window.open with
// noopener), only for http and https.
//
// Implements: HostBackend for analytics, gotoOtherGame, gotoComment, gotoDevelopmentWeb and
// setLoadingHide (the last two beyond the log line: nothing).
// Does not implement: the page's lifecycle (hidden / shown); a browser that blocks the new tab
// because the call does not run inside the touch's own event handler (a log line says so).
//
//   static WebHost host(options);
//   Backend<HostBackend>::install(&host);
class WebHost : public HostBackend {
public:
    explicit WebHost(WebHostOptions options = {});
    ~WebHost() override;   // uninstalls itself if still installed
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool hasMethod(const std::string& className, const std::string& method,
                   const std::string& signature) const override;
    void call(const HostCall& call) override;   // records the call, then opens a tab for the goto... methods

    // Opens an http(s) URL in a new tab; false (one log line) when refused or blocked.
    bool openUrl(const std::string& url);

private:
    void openConfiguredPage(const std::string& url, const char* what);

    WebHostOptions options_;
};

}  // namespace bb
