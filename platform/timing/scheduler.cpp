// The schedule of the forms' timers. A handful of timers run at a time, so the schedule is
// a plain list searched for its earliest entry.
#include "platform/timing/scheduler.h"

#include <algorithm>

#include "platform/forms/form.h"
#include "platform/timing/timer.h"

namespace platform {

std::vector<Scheduler::Entry>::iterator Scheduler::Find(Timer& timer) {
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

void Scheduler::Changed() { port_.WakeAt(WakeTime()); }

void Scheduler::Start(Timer& timer) {
  const uint64_t due = port_.NowMs() + static_cast<uint64_t>(timer.Interval());
  auto it = Find(timer);
  if (it == entries_.end()) {
    entries_.push_back(Entry{&timer, due, ++lastOrder_});
  } else {
    it->due = due;
    it->order = ++lastOrder_;
  }
  Changed();
}

void Scheduler::Stop(Timer& timer) {
  auto it = Find(timer);
  if (it == entries_.end()) return;
  entries_.erase(it);
  Changed();
}

void Scheduler::Clear() {
  entries_.clear();
  held_ = false;
  Changed();
}

void Scheduler::Hold(bool held) {
  held_ = held;
  Changed();
}

uint64_t Scheduler::NextDue() const {
  uint64_t next = EventPort::kNoDeadline;
  for (const Entry& e : entries_) next = std::min(next, e.due);
  return next;
}

bool Scheduler::FireNext(uint64_t now) {
  auto next = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->due > now) continue;
    if (next == entries_.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
      next = it;
  }
  if (next == entries_.end()) return false;
  Timer& timer = *next->timer;
  // The next tick keeps the cadence; a tick that would already be due again (a stall)
  // is dropped, and the cadence starts afresh from now.
  const uint64_t at = std::max(now, port_.NowMs());
  const uint64_t interval = static_cast<uint64_t>(timer.Interval());
  next->due = next->due + interval > at ? next->due + interval : at + interval;
  next->order = ++lastOrder_;
  Changed();
  timer.Owner().DispatchTimer(timer);
  return true;
}

int Scheduler::RunDue() {
  const uint64_t now = port_.NowMs();
  int fired = 0;
  while (!held_ && FireNext(now)) ++fired;
  return fired;
}

Scheduler& TimerSchedule() {
  static Scheduler schedule(Events());
  return schedule;
}

int RunDueTimers() { return TimerSchedule().RunDue(); }

}  // namespace platform
