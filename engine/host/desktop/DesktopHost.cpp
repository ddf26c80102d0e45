#include "engine/host/desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Backend.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/OwnEnvironment.h"
#include "engine/host/ActivityMethods.h"
#include "engine/resources/FileUtils.h"

namespace bb {
DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() {
    if (Backend<HostBackend>::get() == this) Backend<HostBackend>::install(nullptr);
    // Quitting must not wait for a browser that is still starting (or never ends): finished
    // openers are reaped, running ones are left to finish on their own.
    reapFinishedOpeners();
}

bool DesktopHost::hasMethod(const std::string& className, const std::string& method,
                            const std::string& signature) const {
    return ActivityMethods::has(className, method, signature);
}

void DesktopHost::call(const HostCall& call) {
    appendLine(logPath(), callToJson(call.method, call.signature, call.args));
    if (call.method == "gotoOtherGame") openUrl(std::get<std::string>(call.args.at(0)));
    else if (call.method == "gotoComment") openConfiguredPage(options_.storePageUrl, "store page");
    else if (call.method == "gotoDevelopmentWeb") openConfiguredPage(options_.makerPageUrl, "maker page");
    // analytics and setLoadingHide: the log line is all a desktop does with them.
}

void DesktopHost::reapFinishedOpeners() {
    for (size_t i = 0; i < openers_.size();) {
        int status = 0;
        if (::waitpid(openers_[i], &status, WNOHANG) != 0) openers_.erase(openers_.begin() + static_cast<long>(i));
        else ++i;
    }
}

void DesktopHost::openConfiguredPage(const std::string& url, const char* what) {
    if (url.empty()) {
        log("Host: no %s configured", what);
        return;
    }
    openUrl(url);
}

std::string DesktopHost::logPath() const {
    if (!options_.logPath.empty()) return options_.logPath;
    return FileUtils::getInstance()->getWritablePath() + "host.log";
}

std::string DesktopHost::callToJson(const std::string& method, const std::string& signature,
                                    const std::vector<HostArg>& args) {
    return ActivityMethods::callToJson(method, signature, args);
}

bool DesktopHost::isOpenableUrl(const std::string& url) { return ActivityMethods::isOpenableUrl(url); }

bool DesktopHost::openUrl(const std::string& url) {
    reapFinishedOpeners();
    if (!isOpenableUrl(url)) {
        log("Host: refusing to open '%s': only http and https pages are opened", url.c_str());
        return false;
    }
    if (!options_.openUrls) {
        log("Host: would open %s (opening is off in this run)", url.c_str());
        return false;
    }
    // argv is built by hand and handed to exec directly: the URL is one argument, whatever
    // characters it holds, and no shell ever parses it.
    std::string program = options_.opener;
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    std::vector<char*> environment = OwnEnvironment::forChildren();
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environment.data());
    if (error != 0) {
        log("Host: cannot start %s to open %s: %s", program.c_str(), url.c_str(), std::strerror(error));
        return false;
    }
    openers_.push_back(pid);
    return true;
}

void DesktopHost::waitForOpeners() {
    for (pid_t pid : openers_) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    openers_.clear();
}

}  // namespace bb
