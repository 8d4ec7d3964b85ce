#pragma once
// What the Modbus peer tests stand on: a line of two joined pseudo-terminals
// held by socat, a libmodbus RTU slave on one end (an independent stack), and
// the tester's master on a descriptor, asked one request at a time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "CModbus.h"

struct _modbus;
struct _modbus_mapping_t;

namespace modbustest {

// socat joining two pseudo-terminals, reachable at MasterEnd() and SlaveEnd().
class SocatLine {
 public:
  SocatLine();
  ~SocatLine();
  SocatLine(const SocatLine&) = delete;
  SocatLine& operator=(const SocatLine&) = delete;
  bool Ready() const { return ready_; }
  const std::string& MasterEnd() const { return masterEnd_; }
  const std::string& SlaveEnd() const { return slaveEnd_; }

 private:
  std::string dir_;
  std::string masterEnd_;
  std::string slaveEnd_;
  int pid_ = -1;
  bool ready_ = false;
};

// libmodbus's RTU slave at address 1 on its own thread, serving holding
// registers 0..1999 and 10000..10119 (others: exception 2).
class LibmodbusSlave {
 public:
  explicit LibmodbusSlave(const std::string& path, int address = 1);
  ~LibmodbusSlave();
  bool Ready() const { return ready_; }
  std::string Error() const { return error_; }
  std::uint16_t Register(int address);
  void SetRegister(int address, std::uint16_t value);
  // Each answer leaves this long after its request came.
  std::atomic<int> delayMs{0};

 private:
  void Run();
  _modbus* ctx_ = nullptr;
  _modbus_mapping_t* low_ = nullptr;   // 0..1999
  _modbus_mapping_t* high_ = nullptr;  // 10000..10119
  std::mutex lock_;
  std::atomic<bool> stop_{false};
  bool ready_ = false;
  std::string error_;
  std::thread thread_;
};

// The tester's master on an open serial descriptor.
class MasterLine {
 public:
  explicit MasterLine(const std::string& path, std::uint32_t baud = 115200);
  ~MasterLine();
  bool Open() const { return fd_ >= 0; }
  modbus::CModbus& Master() { return master_; }
  std::uint64_t NowUs() const;

  // Makes the request with `ask` and waits for its end (bounded).
  std::optional<modbus::Result> Transact(const std::function<modbus::Refusal(modbus::CModbus&, std::uint64_t)>& ask,
                                         std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
  std::optional<modbus::Result> Read(std::uint16_t reg, int count, int slave = 1);
  std::optional<modbus::Result> Write16(std::uint16_t reg, std::int64_t value, int slave = 1);
  std::optional<modbus::Result> Write32(std::uint16_t reg, std::uint32_t bits, int slave = 1);
  // Puts `frame` on the line as it is, past the master (a broadcast).
  bool SendRaw(const modbus::Bytes& frame);
  // Runs the line until `done` holds or `limit` passes.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit);

 private:
  int fd_ = -1;
  std::chrono::steady_clock::time_point t0_;
  std::optional<modbus::Result> last_;
  modbus::CModbus master_;
};

}  // namespace modbustest
