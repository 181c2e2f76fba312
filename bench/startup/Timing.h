#pragma once

#include <chrono>
#include <csignal>
#include <functional>

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0);

// Set by SIGINT, SIGTERM and SIGHUP once catchInterrupts() has run: the waits
// give up and the measurement stops, so that whatever it started is ended
// and removed on the way out.
extern volatile std::sig_atomic_t interrupted;
void catchInterrupts();

// Polls done every 0.25 ms; false once the deadline passes or on an interrupt.
bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline);
