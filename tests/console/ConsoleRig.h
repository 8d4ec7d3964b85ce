#pragma once
// The whole console on the in-process USB link, its link timers ticked by
// the test, and the boxes it opens recorded instead of shown.

#include <QtTest>

#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "ConsoleWindow.h"
#include "PlayedController.h"
#include "TestSupport.h"

struct ConsoleRig {
  devlink::InProcessHidController hid;
  HandClock clock;
  console::TFMain console;
  LinkManager link{hid, clock.Factory()};
  played::UsbController device{hid};
  testsupport::BoxRecorder boxes;

  ConsoleRig() {
    console.Attach(&link, nullptr, nullptr);
    hid.Plug(device);
  }
  ~ConsoleRig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }
  // Connected, the settings read over, both status replies in.
  void Connect() {
    QTRY_VERIFY(link.UsbAttached());
    clock.Fire("TimeCheckConnection");
    QTRY_COMPARE(link.State(), ConnState::Connected);
    clock.Fire("TimeCheckConnection");
    QTRY_VERIFY(link.IsPolling());
    clock.Fire("TimerReadData", 2);
    QTRY_VERIFY(console.LiveValuesFresh());
  }
};
