#pragma once
// A controller played on the far end of a pseudo-terminal. The studio opens
// Path() as its serial port; the peer reads the frames it sends and answers
// them as a controller would. The test steers it (silent, codes it ignores)
// and reads what it received.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "FrameScanner.h"

class QSocketNotifier;

class PtyPeer : public QObject {
 public:
  using Bytes = std::vector<std::uint8_t>;
  struct Received {
    Bytes payload;
    qint64 ms;  // since the peer was made
  };

  PtyPeer();
  ~PtyPeer() override;

  QString Path() const { return path_; }

  // No answer at all while set.
  bool silent = false;
  // Requests with these codes get no answer.
  std::set<std::uint8_t> ignore;
  // Answers to a request with this code wait for this many copies of it
  // (0 and 1: the first copy is answered).
  std::uint8_t delayedCode = 0xFF;
  int answerOnCopy = 0;
  // Plays the controller's part for each request before the rules above:
  // returns true when it has dealt with the request (answered it, or chosen
  // not to).
  std::function<bool(const Bytes& request)> script;
  float firmwareVersion = 1.70f;
  float hardwareVersion = 2.00f;

  const std::vector<Received>& received() const { return received_; }
  // The peer's clock, as in Received::ms.
  qint64 Now() const { return clock_.elapsed(); }
  int Count(std::uint8_t code) const;
  std::vector<qint64> Times(std::uint8_t code) const;
  // Every byte received, frames or not.
  const Bytes& raw() const { return raw_; }
  // Bytes that did not form a valid frame.
  std::size_t garbage() const { return garbage_; }
  void Clear() {
    received_.clear();
    raw_.clear();
  }

  // The baud rate the studio set on the line.
  int LineBaudRate() const;
  // Writes raw bytes to the studio.
  void Write(const Bytes& bytes);
  // Writes `payload` in a frame.
  void Send(const Bytes& payload);
  // Closes the far end: the studio's port fails.
  void Hangup();
  bool IsOpen() const { return master_ >= 0; }

 private:
  void OnReadable();
  void Answer(const Bytes& request);

  int master_ = -1;
  int slave_ = -1;
  QString path_;
  QSocketNotifier* notifier_ = nullptr;
  devlink::FrameScanner scanner_;
  Bytes raw_;
  std::vector<Received> received_;
  std::size_t garbage_ = 0;
  QElapsedTimer clock_;
};
