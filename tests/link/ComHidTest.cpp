// CComHID over a device controller the test plays by hand.

#include <gtest/gtest.h>

#include <deque>

#include "ComHID.h"

using devlink::HidDevice;
using devlink::HidDeviceController;
using devlink::HidDeviceInfo;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Keeps HID devices in memory. Enumerate lists only plugged devices, in the order they were added.
// Open returns a Handle only for a plugged device that opens read-write, and keeps the input
// handler so a test can push input reports itself.
struct FakeController : HidDeviceController {
  struct Device {
    HidDeviceInfo info;
    int reportLength = 64;
    bool opensReadWrite = true;
    std::vector<Bytes> written;
    InputHandler onInput;
    int openHandles = 0;
    bool plugged = true;
  };
  std::deque<Device> devices;  // references stay valid as devices are added
  ChangeHandler onChange;

  // Each Handle counts itself on its device, so tests can see what CComHID holds open; dropping a
  // Handle clears the device's input handler.
  struct Handle : HidDevice {
    Device* d;
    explicit Handle(Device* device) : d(device) { ++d->openHandles; }
    ~Handle() override {
      --d->openHandles;
      d->onInput = nullptr;
    }
    int OutputReportLength() const override { return d->reportLength; }
    bool WriteReport(const std::uint8_t* r, std::size_t n) override {
      d->written.emplace_back(r, r + n);
      return true;
    }
  };

  Device& Add(std::string product, std::uint16_t vid = 0x1234, std::uint16_t pid = 0x0001) {
    Device d;
    // Each device's path is "dev" plus its index, and Open matches devices on that path.
    d.info = {"dev" + std::to_string(devices.size()), std::move(product), vid, pid};
    devices.push_back(std::move(d));
    return devices.back();
  }

  std::vector<HidDeviceInfo> Enumerate() override {
    std::vector<HidDeviceInfo> list;
    for (const auto& d : devices)
      if (d.plugged) list.push_back(d.info);
    return list;
  }
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info, InputHandler onInput) override {
    for (auto& d : devices)
      if (d.info.path == info.path && d.plugged && d.opensReadWrite) {
        d.onInput = std::move(onInput);
        return std::make_unique<Handle>(&d);
      }
    return nullptr;
  }
  void SetDeviceChangeHandler(ChangeHandler h) override { onChange = std::move(h); }
};

struct ComHidFixture : ::testing::Test {
  FakeController controller;
  // hid is declared after controller, so it is built on a controller that already exists and is
  // destroyed before it.
  CComHID hid{controller};
  std::vector<Bytes> delivered;
  ComHidFixture() {
    hid.SetProductName("QTR316");
    hid.SetDataCallback([this](const std::uint8_t* d, std::size_t n) { delivered.emplace_back(d, d + n); });
  }
};

}  // namespace

TEST(ComHidName, ProductStringOrIdentifiers) {
  struct Case { HidDeviceInfo info; const char* name; };
  // A device with a product string is named by it; one without is named by VID and PID as four
  // upper-case hex digits, so 0x00ab becomes 00AB.
  const Case cases[] = {
      {{"p", "QTR316", 0x1234, 0x00AB}, "QTR316"},
      {{"p", "", 0x1234, 0x00AB}, "Device VID=1234 PID=00AB"},
      {{"p", "", 0xFFFF, 0x0000}, "Device VID=FFFF PID=0000"},
      {{"p", "", 0x00ab, 0xcdef}, "Device VID=00AB PID=CDEF"},
  };
  for (const auto& c : cases) EXPECT_EQ(CComHID::DeviceName(c.info), c.name);
}

TEST_F(ComHidFixture, AttachesToTheDeviceWithTheProductName) {
  controller.Add("Keyboard");
  controller.Add("", 0x1234, 0x00AB);
  controller.Add("QTR316");
  hid.Rescan();
  EXPECT_TRUE(hid.IsAttached());
  // DeviceNames lists every enumerated device, but only the matching one is opened.
  EXPECT_EQ(hid.DeviceNames(), (std::vector<std::string>{"Keyboard", "Device VID=1234 PID=00AB", "QTR316"}));
  EXPECT_EQ(controller.devices[2].openHandles, 1);
  EXPECT_EQ(controller.devices[0].openHandles + controller.devices[1].openHandles, 0);
}

TEST_F(ComHidFixture, ADeviceNamedByItsIdentifiersIsNeverUsed) {
  // An empty product name attaches to nothing, not even a device whose own product string is
  // empty.
  hid.SetProductName("");
  controller.Add("", 0x1234, 0x00AB);
  hid.Rescan();
  EXPECT_FALSE(hid.IsAttached());
}

TEST_F(ComHidFixture, TheLastMatchingDeviceDecides) {
  auto& first = controller.Add("QTR316");
  auto& second = controller.Add("QTR316");
  second.opensReadWrite = false;  // in use elsewhere
  // Both devices match, but only the last one is tried; when it will not open, nothing is attached
  // and the first is never opened.
  hid.Rescan();
  EXPECT_FALSE(hid.IsAttached());
  EXPECT_EQ(first.openHandles, 0);

  second.opensReadWrite = true;
  hid.Rescan();
  EXPECT_TRUE(hid.IsAttached());
  EXPECT_EQ(second.openHandles, 1);
  EXPECT_EQ(first.openHandles, 0);
}

// Other HID devices (a keyboard, a mouse) stay when the controller is pulled
// out: the link must still see that it is gone.
TEST_F(ComHidFixture, UnplugWhileOtherDevicesRemainDetaches) {
  controller.Add("Keyboard");
  controller.Add("QTR316");
  hid.Rescan();
  ASSERT_TRUE(hid.IsAttached());
  // Unplugging only clears the flag; nothing changes until the handler CComHID registered is run.
  controller.devices.back().plugged = false;
  ASSERT_TRUE(controller.onChange);
  controller.onChange();  // the controller's change notice runs Rescan
  EXPECT_FALSE(hid.IsAttached());
  Bytes payload = {0x96, 0x0F};
  hid.Send(payload.data(), payload.size());
  // The keyboard must get nothing: after the detach, sends have no device to go to.
  EXPECT_TRUE(controller.devices[0].written.empty());
}

TEST_F(ComHidFixture, PayloadGoesOutAsReportOneWithZeroPadding) {
  struct Case { int reportLength; Bytes payload; std::size_t sent; };
  // A report is report ID 1, then the payload, then zeros up to the output report length, and a
  // length of 0 counts as 64. A payload longer than the length minus one is not sent: 63 bytes in
  // 64 make 1 + 63 = 64 exactly, while 64 bytes would need 65.
  const Case cases[] = {
      {64, {0x00}, 64},
      {0, {0x00}, 64},  // length unknown: 64
      {65, Bytes(63, 0x0A), 65},
      {64, Bytes(63, 0x0B), 64},  // a poll request fills the report exactly
      {64, Bytes(64, 0x0C), 0},   // does not fit: nothing goes out
      {8, Bytes(7, 0x0D), 8},
  };
  for (const auto& c : cases) {
    // Each case gets its own controller and link, so the written reports of different cases do not
    // mix.
    FakeController fake;
    auto& device = fake.Add("QTR316");
    device.reportLength = c.reportLength;
    CComHID link(fake);
    link.SetProductName("QTR316");
    link.Rescan();
    link.Send(c.payload.data(), c.payload.size());
    if (c.sent == 0) {
      EXPECT_TRUE(device.written.empty()) << c.payload.size() << " bytes in " << c.reportLength;
      continue;
    }
    ASSERT_EQ(device.written.size(), 1u);
    Bytes expected(c.sent, 0);
    expected[0] = 0x01;
    std::copy(c.payload.begin(), c.payload.end(), expected.begin() + 1);
    EXPECT_EQ(device.written[0], expected) << "report length " << c.reportLength;
  }
}

TEST_F(ComHidFixture, SendsWithoutDeviceAreDropped) {
  controller.Add("Mouse");
  hid.Rescan();
  const std::uint8_t code = 0x00;
  hid.Send(&code, 1);
  EXPECT_FALSE(hid.IsAttached());
  EXPECT_TRUE(controller.devices[0].written.empty());
}

TEST_F(ComHidFixture, InputReportsReachTheDataCallback) {
  auto& device = controller.Add("QTR316");
  hid.Rescan();
  // The callback gets the input report byte for byte, the leading 0x0A included.
  const Bytes report = {0x0A, 1, 2, 3};
  ASSERT_TRUE(device.onInput);
  device.onInput(report.data(), report.size());
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], report);
}
