// qtr316sim: a virtual QTR316 on a pseudo-terminal or a serial device.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "Device.h"
#include "HeadlessRun.h"
#include "LinkServer.h"
#include "ModbusRtuMaster.h"
#include "ModbusSlave.h"
#include "Options.h"
#include "PosixPort.h"
#include "StateFile.h"

namespace {

// The signal handlers set these flags, and Serve is handed them.
qtrsim::ServeFlags g_flags;

// A handler only stores to a flag, which is all that can safely be done inside a signal handler.
void OnStopSignal(int) { g_flags.stop = 1; }
void OnFaultsOffSignal(int) { g_flags.faultsOff = 1; }

// Prints the message with the program's prefix and returns the code, so main can return the result
// directly.
int Fail(int code, const std::string& message) {
  std::cerr << "qtr316sim: " << message << '\n';
  return code;
}

}  // namespace

// The mode is chosen in a fixed order: help, then a test file, then a headless run, and otherwise
// serving the controller live.
int main(int argc, char** argv) {
  using namespace qtrsim;
  SimOptions opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, error)) return Fail(kExitUsage, error);
  if (opt.help) {
    std::cout << Usage();
    return kExitOk;
  }

  // A test file takes precedence over --run. Only the state file and the I/O extension carry over
  // to it.
  if (!opt.testFile.empty()) {
    HeadlessOptions base;
    base.stateFile = opt.stateFile;
    base.ioExtension = opt.ioExtension;
    return RunTestFile(opt.testFile, base, std::cout, std::cerr);
  }
  if (!opt.run.empty()) {
    HeadlessOptions run;
    run.program = opt.run;
    run.seconds = opt.runSeconds;
    run.show = opt.show;
    run.trace = opt.trace;
    run.stateFile = opt.stateFile;
    run.ioExtension = opt.ioExtension;
    run.inputs = opt.inputs;
    run.expectations = opt.expectations;
    return RunHeadless(run, std::cout, std::cerr);
  }

  DeviceConfig config;
  config.firmwareVersion = opt.firmware;
  config.ioExtension = opt.ioExtension;
  if (!opt.stateFile.empty()) {
    const std::string& path = opt.stateFile;
    // A missing file is not an error. The factory memory in config stays and is written out at
    // once.
    switch (LoadStateFile(path, config.memory, error)) {
      case StateLoad::Failed:
        return Fail(kExitStateFile, "cannot use state file " + path + ": " + error +
                                        ". Give another --state path, or delete the file to start from factory settings.");
      case StateLoad::Missing:
        // Written at once, so that an unusable path shows now and not at the
        // first parameter write.
        if (!SaveStateFile(path, config.memory, error))
          return Fail(kExitStateFile, "cannot create state file " + path + ": " + error + ". Give a writable --state path.");
        break;
      case StateLoad::Loaded:
        break;
    }
    // The path is captured by value, so the callback outlives opt. A failed save is reported but
    // does not stop serving.
    config.persist = [path](const NonVolatileMemory& m) {
      std::string why;
      if (SaveStateFile(path, m, why)) return true;
      std::cerr << "qtr316sim: could not save the state: " << why << '\n';
      return false;
    };
  }
  // This runs after the state file is loaded, so its COM2 settings are used. A baud rate of zero
  // falls back to 38400.
  if (!opt.modbusMaster.empty()) {
    const devlink::CommBlock& comm = config.memory.comm;
    config.modbusMaster = ModbusRtuMaster::Open(opt.modbusMaster, comm.com2Baud > 0 ? comm.com2Baud : 38400,
                                                comm.com2TimeoutMs, comm.com2Retries, error);
    if (!config.modbusMaster) return Fail(kExitPortOpen, error + ". Check the --modbus-master path.");
  }
  // config is moved into the device and is not used after this.
  Device device(std::move(config));

  LinkOptions link;
  link.dropFraction = opt.drop;
  link.corruptFraction = opt.corrupt;
  link.delayMs = opt.delayMs;
  link.paceBaud = opt.paceBaud;
  // Without --seed, the clock supplies the seed. The seed is printed in verbose mode, so the same
  // faults can be requested again.
  link.seed = opt.seed.value_or(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  const auto started = std::chrono::steady_clock::now();
  LinkServer::Log log;
  if (opt.verbose) {
    // Each log line is stamped with the seconds since start, to the millisecond. For example, 1234
    // ms prints as 1.234.
    log = [started](const std::string& line) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
      std::fprintf(stderr, "%8.3f %s\n", static_cast<double>(ms) / 1000.0, line.c_str());
    };
  }
  LinkServer server(device, link, log);

  Port port;
  const bool linkPort = opt.pty || !opt.tty.empty();
  // With neither --pty nor a tty path, no port is opened and opened stays true.
  const bool opened = !linkPort || (opt.pty ? OpenPty(port, error) : OpenTty(opt.tty, opt.baud, port, error));
  if (!opened) {
    ClosePort(port);
    return Fail(kExitPortOpen, error + (opt.pty ? "" : ". Check the path and that you may open the device."));
  }
  Port modbusPort;
  // The controller and the slave are built even without a Modbus port, but a descriptor is
  // attached only when one is requested.
  DeviceModbusController modbusController(device);
  ModbusSlave modbus(modbusController, static_cast<int>(opt.modbusAddress));
  std::vector<ExtraPort> extras;
  if (opt.modbusPty || !opt.modbusTty.empty()) {
    const bool ok = opt.modbusPty ? OpenPty(modbusPort, error) : OpenTty(opt.modbusTty, opt.modbusBaud, modbusPort, error);
    if (!ok || !modbus.Attach(modbusPort.fd, error)) {
      ClosePort(port);
      ClosePort(modbusPort);
      return Fail(kExitPortOpen, "Modbus port: " + error + (opt.modbusPty ? "" : ". Check the path and that you may open the device."));
    }
    // Serve calls this callback when the Modbus descriptor is readable, which keeps all device
    // access on the serving loop.
    extras.push_back({modbusPort.fd, [&modbus] { modbus.OnReadable(); }});
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGUSR1, OnFaultsOffSignal);
  // With SIGPIPE ignored, a write to a closed peer fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  // Each path alone on its line, flushed: the link's first.
  if (linkPort) std::cout << port.path << std::endl;
  // The link path, when there is one, is printed first, so a caller can read the paths in order.
  if (!extras.empty()) std::cout << modbusPort.path << std::endl;
  if (opt.verbose) std::fprintf(stderr, "qtr316sim: serving %s (fault seed %u)\n", port.path.c_str(), link.seed);

  // Both ports are closed whether Serve succeeds or fails.
  const bool ok = Serve(port, device, server, g_flags, error, extras);
  ClosePort(port);
  ClosePort(modbusPort);
  return ok ? kExitOk : Fail(kExitServeFailed, error);
}
