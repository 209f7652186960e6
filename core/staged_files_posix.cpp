#include <pthread.h>
#include <signal.h>

#include <new>
#include <system_error>
#include <thread>

#include "core/staged_files.h"

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals)
        sigaddset(&set, signal);
    return set;
}

// A thread of its own waits for the signals, so that the clean-up runs as ordinary code, with the
// record's lock, rather than inside a handler that may have interrupted a save holding it.
[[noreturn]] void WaitForEndingSignal(sigset_t set) {
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
    staged_files::RemoveAllAndHold();
    // The signal's own default action ends the process, so that its parent sees the signal.
    ::signal(received, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, received);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(received);
    for (;;)
        pause();
}

}  // namespace

// The signals are blocked in the calling thread, and so in every thread it starts later, before the
// waiting thread exists; a signal that comes in between waits for it.
bool RemoveStagedFilesOnSignals() {
    const sigset_t set = EndingSignals();
    sigset_t previous;
    if (pthread_sigmask(SIG_BLOCK, &set, &previous) != 0)
        return false;
    try {
        std::thread(WaitForEndingSignal, set).detach();
        return true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return false;
}
