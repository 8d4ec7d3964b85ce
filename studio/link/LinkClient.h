#pragma once
// What the connection manager needs of the console. The console implements
// it; tests hand in a client of their own.
//
// Every call comes on the user-interface thread. Replies arrive in the order
// the transports delivered them.

#include <cstddef>
#include <cstdint>

class LinkClient {
 public:
  virtual ~LinkClient() = default;

  // One reply accepted on either link: the payload without the serial frame,
  // byte 0 the reply code. The client decides whether the reply acknowledges
  // the last command and, if so, calls TFormCom::AcknowledgeCommand().
  virtual void DispatchReply(const std::uint8_t* payload, std::size_t n) = 0;

  // One tick of the poll timer: send the next poll request.
  virtual void PollCycle() = 0;

  // The connection panel of the console follows the link's state.
  virtual void ShowConnected() = 0;
  virtual void ShowNotConnected() = 0;

  // The versions the controller reported in its identify reply, shown by the
  // connection dialog while connected.
  virtual float FirmwareVersion() const = 0;
  virtual float HardwareVersion() const = 0;
};
