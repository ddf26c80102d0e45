#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bb {

// One argument of a host call: the host methods take only strings and ints.
using HostArg = std::variant<std::string, int>;

// A call as the game made it, kept for tests whether or not it reached a handler.
struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
    bool delivered = false;   // a handler with this class, name and signature ran
};

// Static void methods of the host, looked up by class, method name and signature in the JVM
// style ("(Ljava/lang/String;I)V": a string then an int, returning nothing). A call whose
// lookup fails, or whose arguments do not fit the signature, does nothing and returns false.
// The methods are those of the HostBackend installed as Backend<HostBackend> (the desktop host
// in host/desktop); with none installed every call does nothing, as on a device without the
// host side.
class HostBridge {
public:
    static bool hasMethod(const std::string& className, const std::string& method, const std::string& signature);

    // Arguments are strings (std::string or const char*) and ints, in the signature's order.
    template <typename... Args>
    static bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, Args&&... args) {
        return callWithArgs(className, method, signature, std::vector<HostArg>{HostArg(std::forward<Args>(args))...});
    }
    static bool callWithArgs(const std::string& className, const std::string& method, const std::string& signature,
                             std::vector<HostArg> args);

    static const std::vector<HostCall>& getCalls();
    static void clearCalls();

    // True when `args` are what `signature` asks for: "Ljava/lang/String;" takes a string, "I"
    // an int; any other parameter type is not supported and never fits.
    static bool argsFitSignature(const std::string& signature, const std::vector<HostArg>& args);
};

}  // namespace bb
