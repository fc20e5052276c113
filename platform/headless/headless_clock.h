// The headless backend's events: a virtual clock that moves only when a test (or the
// simulator) says so, driving the core's scheduler (platform/timing/scheduler.h), so a test can
// run a million ticks without waiting. The message loop's waits jump the clock to the next
// due timer.
#pragma once
#include <cstdint>

namespace platform::headless {

uint64_t Now();
// Fires every timer due up to Now() + ms, in time order, each with the clock at its due
// time, then sets the clock there.
void AdvanceClock(uint64_t ms);
// Jumps to the next due timer and fires it. False when no timer is enabled.
bool RunNextTimer();
// Moves the clock on by `ms` without firing anything, as a stopped process or a sleeping
// machine sees it: the timers due meanwhile fire at the next pass, once each.
void Stall(uint64_t ms);
// Forgets every timer and a pending quit, and sets the clock back to 0 (test set-up).
void ResetClock();

// Called whenever the program handles the events waiting now (ProcessPendingMessages, the
// message loop's waits), so a test can deliver "input" in the middle of a long handler.
void SetPendingMessageHook(void (*hook)(void* context), void* context);

}  // namespace platform::headless
