/*
 * Measures elapsed time and waits for conditions, with a signal flag that cuts the waits short.
 */
#include "Timing.h"

#include <thread>

volatile std::sig_atomic_t interrupted = 0;

namespace {

void onSignal(int)
{
    // Only sets the flag, as little else is allowed in a signal handler.
    interrupted = 1;
}

} // namespace

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void catchInterrupts()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onSignal);
}

bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline)
{
    // The condition is tested before the deadline, so one that already holds succeeds even when
    // time is up.
    while (!done()) {
        if (Clock::now() > deadline || interrupted)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return true;
}
