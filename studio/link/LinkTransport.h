#pragma once
// One way to the controller as the link manager uses it: open, close, send a
// frame, hear the bytes that arrive, and say whether it is open. The serial
// port (CComSerial) and the USB device (CComHID) are the two; the manager
// holds the one in use and never asks which it is, only what it can do.
//
// Bytes arrive as link frames (Frame.h) on the owner's thread, in order; a
// transport whose medium carries bare payloads frames them on the way in
// and takes the frame off on the way out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace devlink {

class LinkTransport {
 public:
  using Receiver = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

  virtual ~LinkTransport() = default;

  // Opens the way to the controller: the serial port `port` at `baud`, or
  // the controller's USB device, which ignores both. False when it cannot be
  // opened; OpenFailure says why.
  virtual bool Open(const std::string& port, int baud) = 0;
  virtual void Close() = 0;
  // One whole frame. Dropped while not open; a frame that comes while a
  // write is still going out is dropped too, unless `queueIfBusy`.
  virtual void SendFrame(const std::uint8_t* frame, std::size_t count, bool queueIfBusy) = 0;
  virtual void SetReceiver(Receiver receiver) = 0;

  virtual bool IsOpen() const = 0;
  virtual bool WriteBusy() const = 0;
  // The line rate whose wire time the retry periods add; 0 while closed or
  // where no line rate counts.
  virtual int WireBaud() const = 0;
  // Why the last Open failed, what to do about it, as the user reads it
  // (UTF-8); empty where there is nothing to tell.
  virtual std::string OpenFailure() const = 0;
  // True for a device that comes by itself when plugged in: the link
  // identifies it at once. Otherwise the link opens the way when asked and
  // gives it a moment before identifying.
  virtual bool ArrivesByItself() const = 0;
  // The device of `port`, lost while the link was up, is there again and the
  // link should open it anew. A transport that reattaches by itself says no.
  virtual bool CameBack(const std::string& port) const = 0;
  // How many bytes a read waits for before it completes (a reply's frame).
  virtual void SetReadSize(int bytes) { (void)bytes; }
};

}  // namespace devlink
