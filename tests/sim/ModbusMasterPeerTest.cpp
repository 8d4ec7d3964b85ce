// Programs' Modbus statements against an independent peer: a libmodbus RTU
// slave on one end of a socat line, the controller's master on the other.
#include <gtest/gtest.h>

#include <modbus/modbus.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "ModbusRtuMaster.h"
#include "ProgramHarness.h"
#include "TempDir.h"

// Declared for posix_spawnp, which takes the environment explicitly; passing it gives socat the
// test's own environment.
extern char** environ;

using namespace simtest;

namespace {

// Two pseudo-terminals joined by socat, named by links in a temporary folder.
class Line {
 public:
  // Spawns socat, then polls every 10 ms, at most 500 times (about 5 s), until both links exist. A
  // failed spawn leaves pid_ at -1 and skips the wait. Links that never appear just end the wait,
  // so callers must check Up().
  Line() {
    // raw with echo=0 keeps the terminals from echoing or rewriting the binary RTU frames that
    // pass through.
    const std::string a = "pty,raw,echo=0,link=" + MasterEnd(), b = "pty,raw,echo=0,link=" + SlaveEnd();
    const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
    if (posix_spawnp(&pid_, "socat", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
      if (std::filesystem::exists(MasterEnd()) && std::filesystem::exists(SlaveEnd())) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // waitpid reaps socat so no zombie is left. The TempDir member is destroyed only after this
  // body, so the folder outlives the process that uses its links.
  ~Line() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Up() const { return pid_ > 0 && std::filesystem::exists(MasterEnd()) && std::filesystem::exists(SlaveEnd()); }
  std::string MasterEnd() const { return dir_.File("master"); }
  std::string SlaveEnd() const { return dir_.File("slave"); }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
};

// libmodbus's own RTU slave, address 1, answering on a thread of its own.
class Slave {
 public:
  // 38400 baud, no parity, 8 data bits and 1 stop bit, matching the master that RunWithMaster
  // opens at 38400. The mapping holds 16 coils, 16 discrete inputs, 100 holding registers and no
  // input registers, so register 500 lies outside it. On any failure ok_ stays false and no thread
  // starts; the destructor frees whatever was allocated.
  explicit Slave(const std::string& path) {
    ctx_ = modbus_new_rtu(path.c_str(), 38400, 'N', 8, 1);
    map_ = modbus_mapping_new(16, 16, 100, 0);
    if (!ctx_ || !map_ || modbus_connect(ctx_) != 0) return;
    modbus_set_slave(ctx_, 1);
    ok_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  // stop_ is set before the join, and Serve checks it at least every 50 ms. The mapping is freed
  // only after the join, because Serve reads and writes it.
  ~Slave() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (map_) modbus_mapping_free(map_);
    if (ctx_) {
      modbus_close(ctx_);
      modbus_free(ctx_);
    }
  }
  bool Ok() const { return ok_; }
  modbus_mapping_t* Map() { return map_; }

 private:
  // The 50 ms poll keeps the loop from blocking in modbus_receive once stop_ is set. A request for
  // another slave address, such as 9 in the second test, is ignored by libmodbus, so the master
  // hears silence. An address outside the mapping draws an exception reply from modbus_reply.
  void Serve() {
    std::uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
      pollfd p{modbus_get_socket(ctx_), POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int n = modbus_receive(ctx_, query);
      if (n > 0) modbus_reply(ctx_, query, n, map_);
    }
  }

  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  bool ok_ = false;
  // Atomic because the test thread sets it while the Serve thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Loads the program without starting it, then builds a second device from the first one's stored
// memory plus a Modbus master on the line. Bank 0 is started only on that second device, so no
// statement runs without the master.
std::unique_ptr<ProgramRun> RunWithMaster(const std::string& program, const std::string& masterEnd) {
  auto run = LoadProgram(program, kvl::PositionTable(), false);
  std::string error;
  std::shared_ptr<qtrsim::vm::ModbusMaster> master = qtrsim::ModbusRtuMaster::Open(masterEnd, 38400, 100, 3, error);
  // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that returns a
  // value; on failure the device gets an empty master.
  EXPECT_TRUE(master) << error;
  DeviceConfig cfg;
  cfg.memory = run->device->Memory();
  cfg.modbusMaster = master;
  run->device = std::make_unique<Device>(cfg);
  Ask(*run->device, BuildStartProgram(0, 0));
  return run;
}

}  // namespace

TEST(ModbusMasterPeer, ProgramWritesAndReadsASlave) {
  Line line;
  ASSERT_TRUE(line.Up()) << "socat did not make the line";
  Slave slave(line.SlaveEnd());
  ASSERT_TRUE(slave.Ok());
  // Preloaded values the program only reads: input bit 2 for MODBUSR_IN, and registers 11 and 12
  // for the block read that starts at register 10.
  slave.Map()->tab_input_bits[2] = 1;
  slave.Map()->tab_registers[11] = 7;
  slave.Map()->tab_registers[12] = 8;

  auto run = RunWithMaster("MODBUSW_I(1, 10, -5)\nMODBUSW_REAL(1, 20, 2.5)\nMODBUSW_OUT(1, 3, ON)\nMODBUSW_DI(1, 30, 100000)\n"
                 "SET A = MODBUSR_I(1, 10)\nSET B = MODBUSR_REAL(1, 20)\nSET C = MODBUSR_OUT(1, 3)\n"
                 "SET D = MODBUSR_DI(1, 30)\nSET E = MODBUSR_IN(1, 2)\nMODBUSR_NREG(1, 10, 3, 500)\nEND\n",
                 line.MasterEnd());
  ASSERT_TRUE(run->RunUntilDone(100));
  EXPECT_EQ(run->State(), controller::RunState::Stopped) << "error " << run->Error() << " modbus " << int(PollIo(*run->device).modbusError);
  const std::uint16_t* regs = slave.Map()->tab_registers;
  // -5 as a 16-bit two's complement word: 65536 − 5 = 65531 = 0xFFFB.
  EXPECT_EQ(regs[10], 0xFFFB);
  float real;
  // The REAL is stored low word first. 2.5f has the bits 0x40200000, so register 20 holds 0x0000
  // and register 21 holds 0x4020.
  const std::uint32_t bits = regs[20] | (static_cast<std::uint32_t>(regs[21]) << 16);
  std::memcpy(&real, &bits, 4);
  EXPECT_EQ(real, 2.5f);
  EXPECT_EQ(slave.Map()->tab_bits[3], 1);
  EXPECT_EQ(run->Var("A"), -5);
  EXPECT_EQ(run->Var("B"), 2.5f);
  EXPECT_EQ(run->Var("C"), 1);
  EXPECT_EQ(run->Var("D"), 100000);
  EXPECT_EQ(run->Var("E"), 1);
  // MODBUSR_NREG(1, 10, 3, 500) copied the slave's registers 10 to 12 into words 500 to 502: the
  // -5 written first, then the preloaded 7 and 8.
  EXPECT_EQ(run->device->Registers().Word(500), 0xFFFB);
  EXPECT_EQ(run->device->Registers().Word(501), 7);
  EXPECT_EQ(run->device->Registers().Word(502), 8);
}

TEST(ModbusMasterPeer, ExceptionsAndSilenceStopTheProgram) {
  Line line;
  ASSERT_TRUE(line.Up()) << "socat did not make the line";
  Slave slave(line.SlaveEnd());
  ASSERT_TRUE(slave.Ok());
  struct Case {
    const char* program;
    int opcode, modbus;
  };
  // Each case runs on a fresh device over the same line. Register 500 is beyond the slave's 100
  // registers and draws an exception, while slave address 9 draws no answer at all; each case
  // expects its own program error and Modbus error.
  for (const Case c : {Case{"SET X = MODBUSR_W(1, 500)\nEND\n", 1, 2}, Case{"MODBUSW_W(9, 1, 1)\nEND\n", 23, 16}}) {
    SCOPED_TRACE(c.program);
    auto run = RunWithMaster(c.program, line.MasterEnd());
    ASSERT_TRUE(run->RunUntilDone(100));
    EXPECT_EQ(run->State(), controller::RunState::Error);
    EXPECT_EQ(run->Error(), c.opcode);
    EXPECT_EQ(PollIo(*run->device).modbusError, c.modbus);
  }
}
