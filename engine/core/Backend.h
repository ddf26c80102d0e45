#pragma once

#include <atomic>

namespace bb {

// The one way a backend plugs into its subsystem. The subsystem's front declares what it needs
// as an interface (a small table of operations: AudioBackend, SettingsBackend, HttpTransport,
// HostBackend, ImageDecoder, FontRasterizer) and reads Backend<Interface>::get() whenever it
// needs it; whoever picks the backends (app/PlatformServices, a test, the headless runner)
// installs an implementation:
//
//   static SqliteSettingsStore sqlite;
//   Backend<SettingsBackend>::install(&sqlite);
//
// The slot does not own the backend: the installer keeps it alive until it installs another
// one or null. With none installed every front has a documented quiet behaviour (silence,
// memory-only settings, failed requests, host calls that do nothing, nothing decoded).
// The slot is atomic because the HTTP worker reads its transport while the main thread may
// install another; installing is still meant for start-up, shutdown and test set-up.
template <typename Interface>
class Backend {
public:
    static Interface* get() { return slot().load(std::memory_order_acquire); }
    static void install(Interface* backend) {
        slot().store(backend, std::memory_order_release);
        ++installs();
    }
    // Counts installs, so a front that hands settings to each new backend notices a new one
    // even when it lives at the address of the one before.
    static unsigned installCount() { return installs().load(); }

private:
    static std::atomic<Interface*>& slot() {
        static std::atomic<Interface*> installed{nullptr};
        return installed;
    }
    static std::atomic<unsigned>& installs() {
        static std::atomic<unsigned> count{0};
        return count;
    }
};

// Installs a backend for one scope and puts back whatever was installed before (tests).
template <typename Interface>
class ScopedBackend {
public:
    explicit ScopedBackend(Interface* backend) : previous_(Backend<Interface>::get()) {
        Backend<Interface>::install(backend);
    }
    ~ScopedBackend() { Backend<Interface>::install(previous_); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;

private:
    Interface* previous_;
};

}  // namespace bb
