#include "engine/host/HostBridge.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "engine/core/Log.h"

namespace bb {
namespace {

using MethodKey = std::tuple<std::string, std::string, std::string>;

struct Registry {
    std::map<MethodKey, HostBridge::Handler> handlers;
    std::vector<HostCall> calls;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void HostBridge::registerMethod(const std::string& className, const std::string& method, const std::string& signature,
                                Handler handler) {
    registry().handlers[MethodKey{className, method, signature}] = std::move(handler);
}

void HostBridge::unregisterAll() { registry().handlers.clear(); }

bool HostBridge::hasMethod(const std::string& className, const std::string& method, const std::string& signature) {
    return registry().handlers.count(MethodKey{className, method, signature}) != 0;
}

bool HostBridge::argsFitSignature(const std::string& signature, const std::vector<HostArg>& args) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t at = 1;
    size_t index = 0;
    while (at < signature.size() && signature[at] != ')') {
        if (index >= args.size()) return false;
        if (signature.compare(at, kString.size(), kString) == 0) {
            if (!std::holds_alternative<std::string>(args[index])) return false;
            at += kString.size();
        } else if (signature[at] == 'I') {
            if (!std::holds_alternative<int>(args[index])) return false;
            ++at;
        } else {
            return false;
        }
        ++index;
    }
    return at + 2 == signature.size() && signature[at + 1] == 'V' && index == args.size();
}

bool HostBridge::callWithArgs(const std::string& className, const std::string& method, const std::string& signature,
                              std::vector<HostArg> args) {
    Registry& reg = registry();
    reg.calls.push_back(HostCall{className, method, signature, args, false});
    auto found = reg.handlers.find(MethodKey{className, method, signature});
    if (found == reg.handlers.end()) return false;  // as on a device without the host side: nothing happens
    if (!argsFitSignature(signature, args)) {
        log("HostBridge: arguments do not fit %s.%s%s", className.c_str(), method.c_str(),
                     signature.c_str());
        return false;
    }
    // Copy the handler: it may register or unregister methods while it runs.
    const Handler handler = found->second;
    reg.calls.back().delivered = true;
    handler(args);
    return true;
}

const std::vector<HostCall>& HostBridge::getCalls() { return registry().calls; }

void HostBridge::clearCalls() { registry().calls.clear(); }

}  // namespace bb
