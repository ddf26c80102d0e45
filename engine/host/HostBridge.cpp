/*
 * Keeps a record of every host call and passes on the ones the installed backend can take. A call
 * goes into one process-wide list first, marked undelivered, then has to pass the backend's lookup
 * and the signature check before it is marked delivered and handed over. The list grows until
 * clearCalls().
 */
#include "engine/host/HostBridge.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/host/HostBackend.h"

namespace bb {
namespace {

std::vector<HostCall>& recordedCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

}  // namespace

bool HostBridge::hasMethod(const std::string& className, const std::string& method, const std::string& signature) {
    const HostBackend* host = Backend<HostBackend>::get();
    return host && host->hasMethod(className, method, signature);
}

bool HostBridge::argsFitSignature(const std::string& signature, const std::vector<HostArg>& args) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t at = 1;
    size_t index = 0;
    // For "(Ljava/lang/String;I)V" with a string and an int, at goes 1, 19, 20 and index ends at
    // 2.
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
    // What is left must be exactly ")V": in the example above 20 + 2 equals the size, 22. Without
    // a ')' the loop ends at the size, so this first test fails before at + 1 is read.
    return at + 2 == signature.size() && signature[at + 1] == 'V' && index == args.size();
}

bool HostBridge::callWithArgs(const std::string& className, const std::string& method, const std::string& signature,
                              std::vector<HostArg> args) {
    std::vector<HostCall>& calls = recordedCalls();
    calls.push_back(HostCall{className, method, signature, std::move(args), false});
    HostBackend* host = Backend<HostBackend>::get();
    if (!host || !host->hasMethod(className, method, signature)) return false;  // as on a device without the host side
    if (!argsFitSignature(signature, calls.back().args)) {
        log("HostBridge: arguments do not fit %s.%s%s", className.c_str(), method.c_str(), signature.c_str());
        return false;
    }
    // Set before the copy, so the backend sees the mark too.
    calls.back().delivered = true;
    const HostCall call = calls.back();  // a copy: the host may call again and grow the list
    host->call(call);
    return true;
}

const std::vector<HostCall>& HostBridge::getCalls() { return recordedCalls(); }

void HostBridge::clearCalls() { recordedCalls().clear(); }

}  // namespace bb
