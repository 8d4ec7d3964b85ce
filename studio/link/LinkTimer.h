#pragma once
// The connection manager's timers as its logic sees them. The window runs
// them on QTimers; a test can hand in timers it ticks itself, so the counting
// rules (retries, link loss, search steps) are checked tick by tick.

#include "OutgoingFrames.h"

namespace devlink {

class LinkTimer : public RetryTimer {
 public:
  // Start(ms) and Stop() come from RetryTimer. Changing the interval of a
  // running timer restarts its period, as the platform timers do.
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
  virtual bool IsActive() const = 0;
};

}  // namespace devlink
