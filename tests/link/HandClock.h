#pragma once
// Link timers that the test ticks by hand: every tick is one call, so the
// counting rules of the connection manager are checked exactly.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "LinkManager.h"
#include "LinkTimer.h"

struct HandTimer : devlink::LinkTimer {
  std::function<void()> tick;
  bool active = false;
  int interval = 0;
  void Start(int ms) override {
    active = true;
    interval = ms;
  }
  void Stop() override { active = false; }
  void SetInterval(int ms) override { interval = ms; }
  int Interval() const override { return interval; }
  bool IsActive() const override { return active; }
};

struct HandClock {
  std::map<std::string, HandTimer*> timers;

  LinkManager::TimerFactory Factory() {
    return [this](QObject*, const char* name, std::function<void()> tick) -> std::unique_ptr<devlink::LinkTimer> {
      auto t = std::make_unique<HandTimer>();
      t->tick = std::move(tick);
      timers[name] = t.get();
      return t;
    };
  }
  HandTimer& operator[](const std::string& name) { return *timers.at(name); }
  // One tick of a running timer; false when it is stopped.
  bool Fire(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) {
      HandTimer& t = (*this)[name];
      if (!t.active) return false;
      t.tick();
    }
    return true;
  }
};
