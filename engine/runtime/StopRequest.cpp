/*
 * Records a stop signal as one process-wide number that the frame loops poll and the exit status
 * is worked out from.
 */
#include "engine/runtime/StopRequest.h"

#include <csignal>
#include <initializer_list>

namespace bb {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void onStopSignal(int number) {
    if (g_signal != 0) {   // asked twice: stop waiting for the loop
        std::signal(number, SIG_DFL);
        // This signal stays blocked while its handler runs, so the raised one ends the process on
        // return.
        std::raise(number);
        return;
    }
    g_signal = number;
}

}  // namespace

void StopRequest::installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

bool StopRequest::requested() { return g_signal != 0; }

int StopRequest::signalNumber() { return g_signal; }

// Ctrl-C is SIGINT, 2, which gives 130.
int StopRequest::exitCode() { return g_signal ? 128 + g_signal : 0; }

void StopRequest::request(int number) { g_signal = number; }

void StopRequest::clear() { g_signal = 0; }

}  // namespace bb
