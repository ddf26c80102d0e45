/*
 * Answers host calls inside a browser page. Each call is written out as a JSON line before
 * anything else happens, then the method name decides whether a page is to be opened. Both the
 * configured pages and the URL passed by the game go through openUrl(), so one check covers them
 * all.
 */
#include "engine/host/web/WebHost.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/core/Backend.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/host/ActivityMethods.h"
#include "engine/resources/FileUtils.h"

namespace bb {
namespace {

// 1 when the browser gave a window for the tab, 0 when it refused (a pop-up blocker).
// noopener: the new page cannot reach back into the game's page.
int openInNewTab(const char* url) {
    return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; }, url);
}

}  // namespace

WebHost::WebHost(WebHostOptions options) : options_(std::move(options)) {}

WebHost::~WebHost() {
    // Another backend installed since then stays in place.
    if (Backend<HostBackend>::get() == this) Backend<HostBackend>::install(nullptr);
}

bool WebHost::hasMethod(const std::string& className, const std::string& method, const std::string& signature) const {
    return ActivityMethods::has(className, method, signature);
}

void WebHost::call(const HostCall& call) {
    // The class name is not handed over here, only method, signature and arguments.
    const std::string line = ActivityMethods::callToJson(call.method, call.signature, call.args);
    std::printf("host: %s\n", line.c_str());   // stdout is the browser console
    appendLine(FileUtils::getInstance()->getWritablePath() + "host.log", line);
    // at(0) and std::get throw on a missing or non-string argument, so this relies on HostBridge
    // having matched the arguments to the signature before calling.
    if (call.method == "gotoOtherGame") openUrl(std::get<std::string>(call.args.at(0)));
    else if (call.method == "gotoComment") openConfiguredPage(options_.storePageUrl, "store page");
    else if (call.method == "gotoDevelopmentWeb") openConfiguredPage(options_.makerPageUrl, "maker page");
}

void WebHost::openConfiguredPage(const std::string& url, const char* what) {
    if (url.empty()) {
        log("Host: no %s configured", what);
        return;
    }
    openUrl(url);
}

bool WebHost::openUrl(const std::string& url) {
    // Tested before the browser sees the URL, so another scheme never reaches window.open.
    if (!ActivityMethods::isOpenableUrl(url)) {
        log("Host: refusing to open '%s': only http and https pages are opened", url.c_str());
        return false;
    }
    if (!openInNewTab(url.c_str())) {
        log("Host: the browser did not open %s in a new tab (blocked)", url.c_str());
        return false;
    }
    return true;
}

}  // namespace bb
