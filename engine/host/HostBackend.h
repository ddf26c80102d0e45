#pragma once

#include <string>

#include "engine/host/HostBridge.h"

namespace bb {

// What a host offers HostBridge: a fixed set of static void methods, each named by class,
// method and signature. Installed as Backend<HostBackend> (engine/core/Backend.h). Backends:
// DesktopHost (host/desktop, the product and the tests); an Android build would forward to JNI.
class HostBackend {
public:
    virtual ~HostBackend() = default;
    virtual bool hasMethod(const std::string& className, const std::string& method,
                           const std::string& signature) const = 0;
    // Only for a method it has, with arguments that fit the signature (HostBridge checks both).
    virtual void call(const HostCall& call) = 0;
};

}  // namespace bb
