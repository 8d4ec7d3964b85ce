#pragma once
// A Modbus slave played by the test on the far end of a pseudo-terminal: it
// records every request the tester sends and answers as the test says.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "AnswerFramer.h"
#include "ModbusFrames.h"

class QSocketNotifier;
class QTimer;

class PlayedSlave : public QObject {
 public:
  using Bytes = modbus::Bytes;
  PlayedSlave();
  ~PlayedSlave() override;

  QString Path() const { return path_; }
  const std::vector<Bytes>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }

  // The answer to a request (empty: none); by default the right answer
  // from `registers`: the value 0 for every register not set.
  std::function<Bytes(const Bytes& request)> answer;
  // Answers leave this long after the request.
  int delayMs = 0;
  std::uint16_t Register(int reg) const;
  void SetRegister(int reg, std::uint16_t v);
  // The normal answer a slave gives to `request`.
  Bytes NormalAnswer(const Bytes& request) const;

  void Write(const Bytes& bytes);
  // Most requests that were waiting for their answer at one time.
  int MaxOutstanding() const { return maxOutstanding_; }

 private:
  void OnReadable();
  int master_ = -1;
  int slave_ = -1;
  QString path_;
  QSocketNotifier* notifier_ = nullptr;
  modbus::Bytes pending_;
  std::vector<Bytes> requests_;
  int outstanding_ = 0;
  int maxOutstanding_ = 0;
  std::vector<std::uint16_t> registers_ = std::vector<std::uint16_t>(65536, 0);
};
