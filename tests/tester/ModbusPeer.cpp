/*
 * Gives the peer tests a real serial line with a second Modbus stack on it. SocatLine forks socat
 * to join two pseudo-terminals, linked as `master` and `slave` in a fresh temporary directory.
 * LibmodbusSlave opens the slave end and answers from two register mappings on its own thread,
 * using a mutex it shares with the test thread. MasterLine opens the master end and drives a
 * CModbus. Transact starts one request, and Pump moves bytes and time into the master until the
 * result hook fills `last_`. The line must be Ready before either end is opened.
 */
#include "ModbusPeer.h"

#include <fcntl.h>
#include <modbus/modbus.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace modbustest {

using Clock = std::chrono::steady_clock;

// If mkdtemp fails, `dir_` stays empty and `ready_` stays false, so Ready() reports the failure.
SocatLine::SocatLine() {
  char tmpl[] = "/tmp/qt316-modbus-XXXXXX";
  if (!mkdtemp(tmpl)) return;
  dir_ = tmpl;
  masterEnd_ = dir_ + "/master";
  slaveEnd_ = dir_ + "/slave";
  const std::string a = "pty,raw,echo=0,link=" + masterEnd_;
  const std::string b = "pty,raw,echo=0,link=" + slaveEnd_;
  // The child sends socat's output to /dev/null and exits with 127 if exec fails. A failed fork
  // leaves `pid_` at -1, and the loop below then simply runs to its deadline.
  pid_ = fork();
  if (pid_ == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Checks every 10 ms for up to 5 s until both links exist. If socat exits first, it is reaped
  // and `pid_` becomes -1, so the destructor does not signal a reused pid.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    struct stat st {};
    if (stat(masterEnd_.c_str(), &st) == 0 && stat(slaveEnd_.c_str(), &st) == 0) {
      ready_ = true;
      break;
    }
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    usleep(10'000);
  }
}

SocatLine::~SocatLine() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

// Opens the line at 115200 baud, 8N1. Any failure sets `error_` and returns early. The serving
// thread starts only once both mappings exist.
LibmodbusSlave::LibmodbusSlave(const std::string& path, int address) {
  ctx_ = modbus_new_rtu(path.c_str(), 115200, 'N', 8, 1);
  if (!ctx_) {
    error_ = "modbus_new_rtu failed";
    return;
  }
  // No RS-485 mode on a pseudo-terminal: its ioctl fails there.
  modbus_set_slave(ctx_, address);
  if (modbus_connect(ctx_) != 0) {
    error_ = std::string("modbus_connect: ") + modbus_strerror(errno);
    return;
  }
  // With a 100 ms indication time-out, modbus_receive returns regularly, so Run sees `stop_` soon
  // after the destructor sets it.
  modbus_set_indication_timeout(ctx_, 0, 100'000);
  low_ = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 2000, 0, 0);
  high_ = modbus_mapping_new_start_address(0, 0, 0, 0, 10000, 120, 0, 0);
  ready_ = low_ && high_;
  if (ready_) thread_ = std::thread([this] { Run(); });
}

// The thread is joined before the mappings and context are freed, because Run uses all of them.
LibmodbusSlave::~LibmodbusSlave() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (low_) modbus_mapping_free(low_);
  if (high_) modbus_mapping_free(high_);
  if (ctx_) {
    modbus_close(ctx_);
    modbus_free(ctx_);
  }
}

// Addresses from 10000 up index `high_` by their offset (10003 is index 3), and lower addresses
// index `low_`. Nothing checks the range, so callers must stay within 0..1999 or 10000..10119.
std::uint16_t LibmodbusSlave::Register(int address) {
  std::lock_guard g(lock_);
  return address >= 10000 ? high_->tab_registers[address - 10000] : low_->tab_registers[address];
}

void LibmodbusSlave::SetRegister(int address, std::uint16_t value) {
  std::lock_guard g(lock_);
  (address >= 10000 ? high_->tab_registers[address - 10000] : low_->tab_registers[address]) = value;
}

void LibmodbusSlave::Run() {
  std::uint8_t req[MODBUS_RTU_MAX_ADU_LENGTH];
  while (!stop_) {
    const int n = modbus_receive(ctx_, req);
    if (n <= 0) continue;  // time-out, bad CRC or another slave's request
    // The request's first register picks the mapping; libmodbus answers
    // exception 2 for registers outside it.
    const int first = (req[2] << 8) | req[3];
    // The delay comes before the lock, so Register and SetRegister are not blocked while an answer
    // waits.
    if (const int ms = delayMs.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::lock_guard g(lock_);
    modbus_reply(ctx_, req, n, first >= 10000 ? high_ : low_);
  }
}

// The send hook reports false when the descriptor is not open or the write is short. The result
// hook stores each finished transaction in `last_`, where Transact looks for it.
MasterLine::MasterLine(const std::string& path, std::uint32_t baud)
    : t0_(Clock::now()),
      master_(modbus::CModbus::Hooks{
                  [this](const modbus::Bytes& f) {
                    return fd_ >= 0 && write(fd_, f.data(), f.size()) == static_cast<ssize_t>(f.size());
                  },
                  [this](const modbus::Result& r) { last_ = r; },
                  {}},
              modbus::CModbus::SilenceUs(baud, 20'000)) {
  master_.SetTiming(modbus::CModbus::SilenceUs(baud, 20'000), modbus::CModbus::kDefaultResponseTimeoutUs,
                    modbus::CModbus::GapUs(baud));
  // O_NONBLOCK keeps the read in Pump from ever blocking. Raw mode and the flush drop any stale
  // bytes. On failure `fd_` stays -1 and Open() is false.
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  termios t{};
  tcgetattr(fd_, &t);
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  tcsetattr(fd_, TCSANOW, &t);
  tcflush(fd_, TCIOFLUSH);
}

MasterLine::~MasterLine() {
  if (fd_ >= 0) close(fd_);
}

// Gives microseconds since construction, the one time base used for every call into the master.
std::uint64_t MasterLine::NowUs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0_).count());
}

// Each round waits no longer than the master's next deadline, capped at 5 ms. A deadline 2300 us
// away gives 2300/1000+1 = 3 ms, and a deadline already past gives 0. Poll runs every round, so
// time-outs fire even when nothing arrives. Returns false only when `limit` passes.
bool MasterLine::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::uint8_t buf[256];
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    int waitMs = 5;
    if (const auto d = master_.NextDeadline()) {
      const auto now = NowUs();
      waitMs = *d > now ? static_cast<int>(std::min<std::uint64_t>((*d - now) / 1000 + 1, 5)) : 0;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) master_.Receive({buf, static_cast<std::size_t>(n)}, NowUs());
    }
    master_.Poll(NowUs());
  }
  return true;
}

std::optional<modbus::Result> MasterLine::Transact(
    const std::function<modbus::Refusal(modbus::CModbus&, std::uint64_t)>& ask, std::chrono::milliseconds limit) {
  // Clearing `last_` first keeps an earlier result from ending this wait. A refused request
  // returns nullopt without pumping. If `limit` passes, `last_` is returned still empty.
  last_.reset();
  if (ask(master_, NowUs()) != modbus::Refusal::None) return std::nullopt;
  Pump([this] { return last_.has_value(); }, limit);
  return last_;
}

bool MasterLine::SendRaw(const modbus::Bytes& frame) {
  return fd_ >= 0 && write(fd_, frame.data(), frame.size()) == static_cast<ssize_t>(frame.size());
}

std::optional<modbus::Result> MasterLine::Read(std::uint16_t reg, int count, int slave) {
  return Transact([&](modbus::CModbus& m, std::uint64_t now) { return m.Read(slave, reg, count, now); });
}

std::optional<modbus::Result> MasterLine::Write16(std::uint16_t reg, std::int64_t value, int slave) {
  return Transact([&](modbus::CModbus& m, std::uint64_t now) { return m.WriteRegister(slave, reg, value, now); });
}

std::optional<modbus::Result> MasterLine::Write32(std::uint16_t reg, std::uint32_t bits, int slave) {
  return Transact([&](modbus::CModbus& m, std::uint64_t now) { return m.Write32(slave, reg, bits, now); });
}

}  // namespace modbustest
