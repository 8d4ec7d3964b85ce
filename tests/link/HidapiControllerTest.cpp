// The hidapi controller's device watch, with the device list played by the
// test (there is no HID device where the tests run): the list is taken on
// the watch thread, Enumerate() hands out the last one without waiting, and
// changes are told on the controller's thread.

#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "HidapiController.h"

using devlink::HidapiController;
using devlink::HidDeviceInfo;

namespace {

// The device list as the system would give it. A held listing waits until
// released, as a slow hid_enumerate would.
struct PlayedLister {
  std::mutex mutex;
  std::condition_variable released;
  std::vector<HidDeviceInfo> devices;
  std::set<std::thread::id> threads;
  int calls = 0;
  bool hold = false;
  bool inside = false;  // a held listing is waiting now

  std::vector<HidDeviceInfo> List() {
    std::unique_lock<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
    ++calls;
    if (hold) {
      inside = true;
      released.wait_for(lock, std::chrono::seconds(5), [this] { return !hold; });
      inside = false;
    }
    return devices;
  }
  void Set(std::vector<HidDeviceInfo> list, bool held = false) {
    std::lock_guard<std::mutex> lock(mutex);
    devices = std::move(list);
    hold = held;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      hold = false;
    }
    released.notify_all();
  }
  template <class T>
  T Read(T PlayedLister::*field) {
    std::lock_guard<std::mutex> lock(mutex);
    return this->*field;
  }
};

std::vector<std::string> Paths(const std::vector<HidDeviceInfo>& devices) {
  std::vector<std::string> paths;
  for (const auto& d : devices) paths.push_back(d.path);
  return paths;
}

const HidDeviceInfo kController{"/dev/hidraw3", "QTR316", 0x1209, 0x0316};
const HidDeviceInfo kKeyboard{"/dev/hidraw0", "Keyboard", 0x046D, 0xC31C};

}  // namespace

class HidapiControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void listIsTakenOnTheWatchThreadAndChangesAreTold() {
    PlayedLister lister;
    lister.Set({kKeyboard, kController});
    HidapiController controller(nullptr, [&lister] { return lister.List(); });
    int notices = 0;
    QThread* toldOn = nullptr;
    controller.SetDeviceChangeHandler([&] {
      ++notices;
      toldOn = QThread::currentThread();
    });
    QTRY_COMPARE(notices, 1);
    QCOMPARE(toldOn, QThread::currentThread());
    QCOMPARE(Paths(controller.Enumerate()), Paths({kKeyboard, kController}));

    // Looks that find the same devices tell nothing.
    const int calls = lister.Read(&PlayedLister::calls);
    QTRY_VERIFY_WITH_TIMEOUT(lister.Read(&PlayedLister::calls) >= calls + 2, 5000);
    QCOMPARE(notices, 1);

    lister.Set({kKeyboard});  // the controller is pulled out
    QTRY_COMPARE_WITH_TIMEOUT(notices, 2, 5000);
    QCOMPARE(Paths(controller.Enumerate()), Paths({kKeyboard}));
    QVERIFY(!lister.Read(&PlayedLister::threads).count(std::this_thread::get_id()));
  }

  // A listing that takes long holds up nobody but the watch thread.
  void enumerateDoesNotWaitForTheListing() {
    PlayedLister lister;
    lister.Set({kKeyboard});
    HidapiController controller(nullptr, [&lister] { return lister.List(); });
    int notices = 0;
    controller.SetDeviceChangeHandler([&] { ++notices; });
    QTRY_COMPARE(notices, 1);

    lister.Set({kKeyboard, kController}, true);
    QTRY_VERIFY_WITH_TIMEOUT(lister.Read(&PlayedLister::inside), 5000);
    QCOMPARE(Paths(controller.Enumerate()), Paths({kKeyboard}));
    // Had Enumerate waited for the listing, the listing would be over.
    QVERIFY(lister.Read(&PlayedLister::inside));

    lister.Release();
    QTRY_COMPARE(notices, 2);
    QCOMPARE(Paths(controller.Enumerate()), Paths({kKeyboard, kController}));
  }
};

QTEST_GUILESS_MAIN(HidapiControllerTest)
#include "HidapiControllerTest.moc"
