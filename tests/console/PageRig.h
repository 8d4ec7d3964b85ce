#pragma once
// A console page alone with the link: the test's client connects it over the
// in-process USB link and plays the console's part, then the only reports
// the played controller receives are the page's own.

#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "HandClock.h"
#include "InProcessHid.h"
#include "LinkManager.h"
#include "PlayedController.h"
#include "TestLinkClient.h"
#include "TestSupport.h"

// The link half: connected over the in-process USB link by the test's
// client, with the link timers ticked by hand.
struct UsbLinkRig {
  devlink::InProcessHidController hid;
  HandClock clock;
  LinkManager link{hid, clock.Factory()};
  TestLinkClient client{link};
  played::UsbController device{hid};

  UsbLinkRig() { hid.Plug(device); }
  ~UsbLinkRig() {
    if (hid.IsPlugged(device)) hid.Unplug(device);
  }
  // Connected, the settings read over, and the reports it took forgotten.
  bool LinkReady() {
    if (!QTest::qWaitFor([this] { return link.UsbAttached(); }, 5000)) return false;
    clock.Fire("TimeCheckConnection");
    if (!QTest::qWaitFor([this] { return client.Replies(0x36) == 1; }, 5000)) return false;
    clock.Fire("TimeCheckConnection");
    device.reports.clear();
    return link.LinkActive();
  }
};

template <typename Page>
struct PageRig : UsbLinkRig {
  Page page;
  testsupport::BoxRecorder boxes;

  PageRig() {
    page.Attach(&link);
    page.show();
  }
  template <typename T = QWidget>
  T* W(const QString& name) const { return testsupport::Find<T>(&page, name); }
  void Click(const QString& name) { QTest::mouseClick(W<QPushButton>(name), Qt::LeftButton); }
  // The payloads the device received, without the report ID, each cut to at
  // most `n` bytes.
  std::vector<played::Bytes> Sent(std::size_t n = 64) const {
    std::vector<played::Bytes> out;
    for (const played::Bytes& r : device.reports)
      out.emplace_back(r.begin() + 1, r.begin() + 1 + std::min(n, r.size() - 1));
    return out;
  }
};
