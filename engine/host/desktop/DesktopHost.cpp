#include "engine/host/desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

extern char** environ;

namespace bb {
namespace {

struct HostState {
    DesktopHostOptions options;
    std::vector<pid_t> openers;  // started and not yet reaped
};

HostState& state() {
    static HostState instance;
    return instance;
}

struct HostMethod {
    const char* name;
    const char* signature;
};

constexpr HostMethod kMethods[] = {
    {"analytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
    {"gotoOtherGame", "(Ljava/lang/String;)V"},
    {"gotoComment", "()V"},
    {"gotoDevelopmentWeb", "()V"},
    {"setLoadingHide", "()V"},
};

void reapFinishedOpeners() {
    auto& openers = state().openers;
    for (size_t i = 0; i < openers.size();) {
        int status = 0;
        if (::waitpid(openers[i], &status, WNOHANG) != 0) openers.erase(openers.begin() + static_cast<long>(i));
        else ++i;
    }
}

void openConfiguredPage(const std::string& url, const char* what) {
    if (url.empty()) {
        log("Host: no %s configured", what);
        return;
    }
    DesktopHost::openUrl(url);
}

void handle(const std::string& method, const std::string& signature, const std::vector<HostArg>& args) {
    appendLine(DesktopHost::logPath(), DesktopHost::callToJson(method, signature, args));
    if (method == "gotoOtherGame") DesktopHost::openUrl(std::get<std::string>(args[0]));
    else if (method == "gotoComment") openConfiguredPage(state().options.storePageUrl, "store page");
    else if (method == "gotoDevelopmentWeb") openConfiguredPage(state().options.makerPageUrl, "maker page");
    // analytics and setLoadingHide: the log line is all a desktop does with them.
}

}  // namespace

void DesktopHost::install(const DesktopHostOptions& options) {
    state().options = options;
    for (const HostMethod& entry : kMethods) {
        const std::string method = entry.name;
        const std::string signature = entry.signature;
        HostBridge::registerMethod(kActivityClass, method, signature,
                                   [method, signature](const std::vector<HostArg>& args) { handle(method, signature, args); });
    }
}

void DesktopHost::uninstall() {
    HostBridge::unregisterAll();
    waitForOpeners();
    state().options = DesktopHostOptions();
}

const DesktopHostOptions& DesktopHost::options() { return state().options; }

std::string DesktopHost::logPath() {
    if (!state().options.logPath.empty()) return state().options.logPath;
    return FileUtils::getInstance()->getWritablePath() + "host.log";
}

std::string DesktopHost::callToJson(const std::string& method, const std::string& signature,
                                    const std::vector<HostArg>& args) {
    std::string line = "{\"class\": " + jsonQuote(kActivityClass) + ", \"method\": " + jsonQuote(method) +
                       ", \"signature\": " + jsonQuote(signature) + ", \"args\": [";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        if (const std::string* text = std::get_if<std::string>(&args[i])) line += jsonQuote(*text);
        else line += std::to_string(std::get<int>(args[i]));
    }
    return line + "]}";
}

bool DesktopHost::isOpenableUrl(const std::string& url) {
    std::string scheme;
    size_t at = 0;
    while (at < url.size() && std::isalpha(static_cast<unsigned char>(url[at])))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[at++]))));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(at, 3, "://") != 0) return false;
    at += 3;
    if (at >= url.size() || url[at] == '/' || url[at] == '?' || url[at] == '#') return false;  // no host
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopHost::openUrl(const std::string& url) {
    reapFinishedOpeners();
    if (!isOpenableUrl(url)) {
        log("Host: refusing to open '%s': only http and https pages are opened", url.c_str());
        return false;
    }
    const DesktopHostOptions& options = state().options;
    if (!options.openUrls) {
        log("Host: would open %s (opening is off in this run)", url.c_str());
        return false;
    }
    // argv is built by hand and handed to exec directly: the URL is one argument, whatever
    // characters it holds, and no shell ever parses it.
    std::string program = options.opener;
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        log("Host: cannot start %s to open %s: %s", program.c_str(), url.c_str(), std::strerror(error));
        return false;
    }
    state().openers.push_back(pid);
    return true;
}

void DesktopHost::waitForOpeners() {
    for (pid_t pid : state().openers) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    state().openers.clear();
}

}  // namespace bb
