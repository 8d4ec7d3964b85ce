/*
 * Runs one qt316ctl command from start to exit. Run reads the settings file or the program before
 * any port is opened, then builds a ControllerSession whose failures end the run with kExitLink
 * and whose settings progress drives the bar; once the controller is identified, Connected checks
 * its firmware and calls the method for the command. Each command asks the session for something
 * and ends inside the answer's callback with Finish, which acts only on its first call.
 * failureNote_ is set before each step that changes or reads something, so a link failure names
 * what that step leaves behind. Restore runs Confirm or WriteRestore and then Verify; Upload sends
 * the program and then the positions through one TransferDriver.
 */
#include "CtlCommands.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "ParamBlocks.h"
#include "ProjectCompile.h"
#include "ProjectFiles.h"
#include "Replies.h"
#include "Requests.h"
#include "TextCodec.h"
#include "TransferDriver.h"
#include "CtlReport.h"
#include "controller/Firmware.h"

namespace ctl {

using devlink::TransferOutcome;

// A bar on standard error, only when that is a terminal: a script that
// captures the output gets none of it.
class ProgressBar {
 public:
  // When enabled is false, every call prints nothing, so a run with --quiet or with stderr
  // redirected gets no bar text at all.
  ProgressBar(bool enabled, std::string label) : enabled_(enabled), label_(std::move(label)) {}
  // Ends the bar's line when the bar is dropped, for example by progress_.reset() in Finish, so
  // later messages start on a fresh line.
  ~ProgressBar() { End(); }
  // The leading carriage return redraws the same line each time. With done 7 of total 20, filled
  // is 7*30/20 = 10, so 10 marks, 20 dots and 35%. Integer division rounds down, and total <= 0 is
  // skipped so nothing is divided by zero.
  void Set(int done, int total) {
    if (!enabled_ || total <= 0) return;
    constexpr int kWidth = 30;
    const int filled = done * kWidth / total;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", label_.c_str(), std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done * 100 / total);
    std::fflush(stderr);
    shown_ = true;
  }
  // Writes the newline only after something was drawn, and clears shown_, so a second End or the
  // destructor adds no blank line.
  void End() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
  }

 private:
  bool enabled_;
  std::string label_;
  bool shown_ = false;
};

namespace {

// Fills the comm part of the settings from the blocks' comm block through
// params::FillCommSettings. Settings read from the controller then take the same form as settings
// loaded from a file, so Compare and Save see them alike.
settingsfile::Settings ControllerSettings(const ParameterBlocks& blocks) {
  settingsfile::Settings s{blocks, {}};
  params::FillCommSettings(s.blocks.comm, s.comm);
  return s;
}

// arg pads to four hex digits, and toUpper also turns the prefix into "0X", so replace restores
// it: 171 gives "0x00AB".
QString Hex4(std::uint16_t v) { return QString("0x%1").arg(v, 4, 16, QChar('0')).toUpper().replace("0X", "0x"); }

// Turns a transfer outcome into the clause after "failed:". Running and Done give an empty string,
// because UploadFinished calls this only when the outcome is not Done. Item numbers are shown from
// 1, so LastWord() + 1.
QString OutcomeText(const devlink::TransferSession& s) {
  switch (s.Outcome()) {
    case TransferOutcome::ChecksumError: return "the controller reported a checksum error";
    case TransferOutcome::WriteError: return "the controller reported a memory write error";
    case TransferOutcome::NoAnswer: return "the controller stopped answering";
    case TransferOutcome::EarlyResult:
      return QString("the controller reported the end after %1 of %2 items").arg(s.ItemsAsked()).arg(s.Count());
    case TransferOutcome::IndexOutOfRange:
      return QString("the controller asked for item %1 of %2").arg(s.LastWord() + 1).arg(s.Count());
    case TransferOutcome::ItemAskedTooOften:
      return QString("the controller kept asking for item %1 of %2").arg(s.LastWord() + 1).arg(s.Count());
    case TransferOutcome::TooLong:
      return QString("the transfer took longer than the line allows (over %1 s)").arg(s.BudgetMs() / 1000);
    case TransferOutcome::Aborted: return "the transfer was aborted";
    case TransferOutcome::Stopped: return "a STOP ended the transfer";
    case TransferOutcome::LinkLost: return "the link was lost";
    case TransferOutcome::Running:
    case TransferOutcome::Done: break;
  }
  return {};
}

}  // namespace

CommandRunner::CommandRunner(Options options, QObject* parent) : QObject(parent), o_(std::move(options)) {}

CommandRunner::~CommandRunner() = default;

// Only the first call takes effect, so a link failure that comes after a command has ended cannot
// print a second message or change the exit code. The bar is dropped first so its line ends before
// the error text, and the session is closed so it reports nothing more.
void CommandRunner::Finish(int code, const QString& error) {
  if (finished_) return;
  finished_ = true;
  progress_.reset();
  if (!error.isEmpty()) std::fprintf(stderr, "qt316ctl: %s\n", error.toLocal8Bit().constData());
  std::fflush(stdout);
  if (session_) session_->Close();
  QCoreApplication::exit(code);
}

// Text that --quiet suppresses. It ends the bar's line first so the message does not trail the
// bar.
void CommandRunner::Say(const QString& text) {
  if (o_.quiet) return;
  if (progress_) progress_->End();
  Print(text.toStdString() + "\n");
}

// Flushes every time, so stdout text stays in order with the unbuffered stderr lines when both go
// to one terminal.
void CommandRunner::Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Each loader has already called Finish when it returns false, so Run just returns. The bar is
// shown only for the long transfers (backup, restore, upload), and its two labels are both eight
// characters wide.
void CommandRunner::Run() {
  if (o_.command == Command::Compare || o_.command == Command::Restore) {
    if (!LoadSettingsFile()) return;
  } else if (o_.command == Command::Upload) {
    if (!LoadProgram()) return;
  }
  const bool bar = !o_.quiet && isatty(STDERR_FILENO) &&
                   (o_.command == Command::Backup || o_.command == Command::Restore || o_.command == Command::Upload);
  progress_ = std::make_unique<ProgressBar>(bar, o_.command == Command::Upload ? "program " : "settings");
  session_ = std::make_unique<ControllerSession>(LinkTarget{o_.usb, QString::fromStdString(o_.port), o_.baud});
  session_->onFailure = [this](const QString& message) { Finish(kExitLink, message + failureNote_); };
  session_->onProgress = [this](int done, int total) {
    if (progress_) progress_->Set(done, total);
  };
  session_->Open([this] { Connected(); });
}

// The error holds one of three cases: no section means the file could not be read at all, missing
// means a required key is absent, and otherwise a value did not fit its field. Keys that are
// merely absent only warn, on stderr unless --quiet, and keep their defaults.
bool CommandRunner::LoadSettingsFile() {
  const settingsfile::LoadResult loaded = settingsfile::Load(o_.file);
  if (!loaded.settings) {
    const settingsfile::LoadError& e = loaded.error;
    QString why;
    if (e.section.empty()) why = "it cannot be read: check that it exists and that you may read it";
    else if (e.missing) why = "it is not a settings file: it has no key " + QString::fromStdString(e.key);
    else
      why = QString("it is damaged: [%1] %2=%3 is not a value of that field")
                .arg(QString::fromStdString(e.section), QString::fromStdString(e.key), QString::fromStdString(e.value));
    Finish(kExitFile, QString("cannot use the settings file %1: %2").arg(QString::fromStdString(o_.file), why));
    return false;
  }
  for (const auto& m : loaded.missing)
    if (!o_.quiet)
      std::fprintf(stderr, "qt316ctl: %s lacks [%s] %s; its default is used\n", o_.file.c_str(), m.section.c_str(),
                   m.key.c_str());
  file_ = loaded.settings;
  return true;
}

// A name ending in .kvc (any case) is taken as an already compiled program and decoded. Any other
// name is compiled as a project. A FileError with no compiler means the file never reached the
// compiler, so its error text is the whole message.
bool CommandRunner::LoadProgram() {
  const QString path = QString::fromStdString(o_.file);
  if (path.endsWith(".kvc", Qt::CaseInsensitive)) {
    const auto bytes = kvl::ReadFileBytes(o_.file);
    if (!bytes) {
      Finish(kExitFile, "cannot read the compiled program " + path + ": check that it exists and that you may read it");
      return false;
    }
    const kvl::CompiledProgram program = kvl::DecodeCompiledProgram(*bytes);
    if (program.status != kvl::CompiledFileStatus::Ok) {
      Finish(kExitFile, path + " is not a usable compiled program: it has no program lines, too many, or the wrong "
                               "size; compile the program again with kvlc");
      return false;
    }
    image_ = program.image;
    positions_ = program.positions;
    return true;
  }
  const kvl::ProjectCompile compiled = kvl::CompileProjectFile(o_.file);
  if (compiled.status == kvl::ProjectCompile::Status::FileError && !compiled.compiler) {
    Finish(kExitFile, QString::fromStdString(compiled.error));
    return false;
  }
  // Diagnostics go to stdout after a clean compile (hidden by --quiet) and to stderr on failure
  // (always shown). Trailing spaces and tabs are trimmed from each line.
  const bool ok = compiled.status == kvl::ProjectCompile::Status::Compiled;
  // The compiler's lines, as kvlc prints them; its errors even with --quiet.
  if (!ok || !o_.quiet) {
    for (const auto& line : compiled.outcome.diagnostics.lines) {
      std::string text = line.text;
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
      std::fprintf(ok ? stdout : stderr, "%s\n", text.c_str());
    }
  }
  if (compiled.status == kvl::ProjectCompile::Status::CompileErrors) {
    Finish(kExitFile, path + " has errors: nothing was sent");
    return false;
  }
  if (!ok) {
    Finish(kExitFile, QString::fromStdString(compiled.error) + "; nothing was sent");
    return false;
  }
  image_ = compiled.compiler->Image();
  positions_ = compiled.compiler->Positions();
  return true;
}

// Firmware is compared as a float. The message shows it with two decimals and the minimum with
// one, as Identify does.
bool CommandRunner::FirmwareOk() {
  const float fw = session_->Identity().firmware;
  if (fw >= controller::kMinimumFirmware) return true;
  Finish(kExitLink, QString("the controller on %1 has firmware %2, older than %3: update its firmware")
                        .arg(session_->LinkName())
                        .arg(fw, 0, 'f', 2)
                        .arg(controller::kMinimumFirmware, 0, 'f', 1));
  return false;
}

// identify skips the firmware check, so an outdated controller can still be named; Identify warns
// instead.
void CommandRunner::Connected() {
  if (o_.command != Command::Identify && !FirmwareOk()) return;
  switch (o_.command) {
    case Command::Identify: Identify(); break;
    case Command::Status: Status(); break;
    case Command::Backup: Backup(); break;
    case Command::Compare: Compare(); break;
    case Command::Restore: Restore(); break;
    case Command::Upload: Upload(); break;
    case Command::Start: Start(); break;
    case Command::Stop: Stop(); break;
    case Command::ReadRegister: ReadRegister(); break;
    case Command::WriteRegister: WriteRegister(); break;
  }
}

// Name and note are converted from Cp1250 to UTF-8. Name and firmware are always printed, note and
// hardware only without --quiet. An outdated firmware only adds a warning on stderr and still
// exits with kExitOk.
void CommandRunner::Identify() {
  const devlink::DeviceIdentity& id = session_->Identity();
  Print("name: " + kvl::Cp1250ToUtf8(id.name) + "\n");
  if (!o_.quiet) Print("note: " + kvl::Cp1250ToUtf8(id.note) + "\n");
  Print(QString("firmware: %1\n").arg(id.firmware, 0, 'f', 2).toStdString());
  if (!o_.quiet) Print(QString("hardware: %1\n").arg(id.hardware, 0, 'f', 2).toStdString());
  if (id.firmware < controller::kMinimumFirmware)
    std::fprintf(stderr,
                 "qt316ctl: firmware older than %.1f: the other commands refuse this controller until its "
                 "firmware is updated\n",
                 static_cast<double>(controller::kMinimumFirmware));
  Finish(kExitOk);
}

void CommandRunner::Status() {
  session_->ReadStatus([this](const devlink::IoStatus& io, const devlink::AxisStatus& axes) {
    Print(o_.json ? StatusJson(io, axes) : StatusText(io, axes));
    Finish(kExitOk);
  });
}

// The note is set before the read starts, so a link failure during the read says that no file was
// written.
void CommandRunner::Backup() {
  failureNote_ = "; nothing was saved";
  session_->ReadSettings([this](const ParameterBlocks& blocks) {
    if (!settingsfile::Save(o_.file, ControllerSettings(blocks))) {
      Finish(kExitFile, QString("cannot write %1: check that its folder exists and may be written, and that the disk "
                                "is not full")
                            .arg(QString::fromStdString(o_.file)));
      return;
    }
    Say(QString("settings of the controller on %1 saved in %2")
            .arg(session_->LinkName(), QString::fromStdString(o_.file)));
    Finish(kExitOk);
  });
}

// Exits with kExitDifferent when any value differs. JSON is printed even when the list is empty;
// the text form then prints only a message, which --quiet hides.
void CommandRunner::Compare() {
  session_->ReadSettings([this](const ParameterBlocks& blocks) {
    const auto differences = settingsfile::Compare(*file_, ControllerSettings(blocks));
    if (o_.json) Print(DifferencesJson(differences));
    else if (differences.empty()) Say("the controller holds every value of " + QString::fromStdString(o_.file));
    else Print(DifferencesText(differences));
    Finish(differences.empty() ? kExitOk : kExitDifferent);
  });
}

// controller_ keeps the values read before any write, so WriteRestore can compare the activation
// against them. Without --yes and with stdin not a terminal, nothing is asked and the run ends
// with kExitUsage, as the usage text describes.
void CommandRunner::Restore() {
  session_->ReadSettings([this](const ParameterBlocks& blocks) {
    controller_ = ControllerSettings(blocks);
    const auto differences = settingsfile::Compare(*file_, *controller_);
    if (differences.empty()) {
      Say("the controller already holds every value of " + QString::fromStdString(o_.file) + "; nothing written");
      Finish(kExitOk);
      return;
    }
    Say(QString("%1 parameter(s) to write:").arg(differences.size()));
    Print(DifferencesText(differences));
    if (o_.yes) {
      WriteRestore();
    } else if (isatty(STDIN_FILENO)) {
      Confirm();
    } else {
      Finish(kExitUsage, QString("nothing written: confirm with --yes to write these %1 parameter(s)")
                             .arg(differences.size()));
    }
  });
}

// The question waits on the event loop, so the link keeps polling meanwhile.
void CommandRunner::Confirm() {
  // The notifier is disabled as soon as it fires, so only one answer is read. Up to 63 bytes are
  // read; end of input or a read error gives an empty answer, which counts as no. Only "y" or
  // "yes", in any case and with spaces trimmed, leads to the write; anything else exits with
  // kExitDifferent.
  std::fprintf(stderr, "Write them to the controller on %s? [y/N] ", session_->LinkName().toLocal8Bit().constData());
  std::fflush(stderr);
  answer_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(answer_, &QSocketNotifier::activated, this, [this] {
    answer_->setEnabled(false);
    char buf[64] = {};
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf - 1);
    const QString answer = QString::fromLocal8Bit(buf, n > 0 ? static_cast<int>(n) : 0).trimmed().toLower();
    if (answer == "y" || answer == "yes") WriteRestore();
    else Finish(kExitDifferent, "nothing written");
  });
}

// The activation is compared with the value read before the write, so its own request is sent only
// when it actually changes; Verify follows either way.
void CommandRunner::WriteRestore() {
  failureNote_ = "; the controller's settings may now be incomplete: restore again";
  session_->WriteSettings(file_->blocks, [this] {
    // The write chain leaves the program activation out; it has its own
    // request.
    if (file_->blocks.activation != controller_->blocks.activation) {
      session_->Request(devlink::BuildWriteActivation(file_->blocks.activation),
                        [this](std::span<const std::uint8_t>) { Verify(); });
      return;
    }
    Verify();
  });
}

// Reads everything back and compares it with the file again. Any difference is listed and the run
// exits with kExitDifferent rather than kExitOk.
void CommandRunner::Verify() {
  failureNote_ = "; the settings were written but could not be read back to verify them";
  session_->ReadSettings([this](const ParameterBlocks& blocks) {
    const auto differences = settingsfile::Compare(*file_, ControllerSettings(blocks));
    if (!differences.empty()) {
      if (progress_) progress_->End();
      Print(DifferencesText(differences));
      Finish(kExitDifferent, QString("verify failed: after writing, the controller holds other values in %1 "
                                     "parameter(s) (listed above)")
                                 .arg(differences.size()));
      return;
    }
    Say("written and verified: the controller holds every value of " + QString::fromStdString(o_.file));
    Finish(kExitOk);
  });
}

// index counts from 0, so the bar shows index + 1 of count. The finished connection stays in place
// for both transfers, so UploadFinished handles the end of the program and, later, of the
// positions. The bank from Options is already counted from 0.
void CommandRunner::Upload() {
  devlink::TransferDriver& driver = session_->Transfer();
  connect(&driver, &devlink::TransferDriver::itemRequested, this, [this](std::uint16_t index, std::uint16_t count) {
    if (progress_) progress_->Set(index + 1, count);
  });
  connect(&driver, &devlink::TransferDriver::finished, this, &CommandRunner::UploadFinished);
  failureNote_ = "; the bank in the controller is incomplete: upload again before starting the program";
  driver.StartProgram(image_, static_cast<std::uint8_t>(o_.programBank));
}

// Kind() tells which of the two transfers ended. Any outcome other than Done ends the run with
// kExitLink, its reason and the note set in Upload.
void CommandRunner::UploadFinished() {
  const devlink::TransferSession& s = *session_->Transfer().Session();
  const bool program = s.Kind() == devlink::TransferKind::Program;
  if (s.Outcome() != TransferOutcome::Done) {
    Finish(kExitLink, QString("sending the %1 to %2 failed: %3%4")
                          .arg(program ? "program" : "positions", session_->LinkName(), OutcomeText(s), failureNote_));
    return;
  }
  // Banks are shown counted from 1. With no positions the run ends here. Otherwise a new bar
  // replaces the old one, whose destructor ends its line.
  if (program) {
    Say(QString("program: %1 instructions sent into program bank %2; the controller accepted checksum %3")
            .arg(image_.count)
            .arg(o_.programBank + 1)
            .arg(Hex4(image_.crc)));
    if (positions_.Count() == 0) {
      Say("no positions to send");
      Finish(kExitOk);
      return;
    }
    progress_ = std::make_unique<ProgressBar>(!o_.quiet && isatty(STDERR_FILENO), "positions");
    // The finished_ check stops the position transfer from starting when the run has already ended
    // during the 50 ms wait.
    QTimer::singleShot(50, this, [this] {
      if (!finished_) session_->Transfer().StartPositions(positions_, static_cast<std::uint8_t>(o_.positionBank));
    });
    return;
  }
  Say(QString("positions: %1 sent into position bank %2; the controller accepted checksum %3")
          .arg(positions_.Count())
          .arg(o_.positionBank + 1)
          .arg(Hex4(positions_.Crc())));
  Finish(kExitOk);
}

// Reads status first and lists every axis whose state reports an error, numbered from M1. Any such
// axis refuses the start with kExitDifferent unless --force is given.
void CommandRunner::Start() {
  session_->ReadStatus([this](const devlink::IoStatus&, const devlink::AxisStatus& axes) {
    QStringList errors;
    for (std::size_t a = 0; a < axes.size(); ++a)
      if (AxisReportsError(axes[a].state))
        errors << QString("M%1 reports %2").arg(a + 1).arg(QString::fromStdString(AxisStateName(axes[a].state)));
    if (!errors.isEmpty() && !o_.force) {
      Finish(kExitDifferent, "not started: " + errors.join(", ") +
                                 ". Clear the error first (or start anyway with --force)");
      return;
    }
    failureNote_ = "; check the program's state with qt316ctl status";
    session_->Request(devlink::BuildStartProgram(static_cast<std::uint8_t>(o_.programBank),
                                                 static_cast<std::uint8_t>(o_.positionBank)),
                      [this](std::span<const std::uint8_t> reply) {
                        // When the reply holds no checksum word, the start is still reported as
                        // done, just without the checksum.
                        std::uint16_t checksum = 0;
                        const bool known = devlink::DecodeWordField(reply, checksum);
                        Say(QString("program started from program bank %1 with position bank %2%3")
                                .arg(o_.programBank + 1)
                                .arg(o_.positionBank + 1)
                                .arg(known ? "; its checksum in the controller is " + Hex4(checksum) : QString()));
                        Finish(kExitOk);
                      });
  });
}

void CommandRunner::Stop() {
  session_->StopAll([this] {
    Say("program stopped and all axes stopped");
    Finish(kExitOk);
  });
}

// The poll request takes a whole set of addresses, so every slot gets the same one and only the
// first value is used. The raw value is read as o.type, which Options fills when --type is absent.
void CommandRunner::ReadRegister() {
  devlink::RegisterAddresses addresses;
  addresses.fill(o_.address);
  session_->Request(devlink::BuildPollUserRegisters(addresses), [this](std::span<const std::uint8_t> reply) {
    devlink::PolledRegisterValues values{};
    if (!devlink::DecodeRegisterValues(reply, values)) {
      Finish(kExitLink, "the controller's reply with the register value was cut short: try again");
      return;
    }
    Print(RegisterValueText(devlink::UserRegValue::FromRaw(o_.type, values[0])) + "\n");
    Finish(kExitOk);
  });
}

// Only kUserRegWritten counts as written. kUserRegOutOfRange names the address, and any other
// refusal code is reported as the type not being accepted. The value echoed is the one sent, not
// read back.
void CommandRunner::WriteRegister() {
  session_->Request(devlink::BuildWriteUserRegister(o_.address, o_.value), [this](std::span<const std::uint8_t> reply) {
    std::uint8_t result = 0;
    if (!devlink::DecodeByteField(reply, result)) {
      Finish(kExitLink, "the controller's answer to the register write was cut short: read the register to check it");
      return;
    }
    if (result != devlink::kUserRegWritten) {
      Finish(kExitDifferent, QString("the controller refused to write register %1: %2")
                                 .arg(o_.address)
                                 .arg(result == devlink::kUserRegOutOfRange ? "the address lies outside its memory"
                                                                            : "it does not take that type"));
      return;
    }
    Say(QString("register %1 (%2) = %3")
            .arg(o_.address)
            .arg(QString::fromStdString(TypeName(o_.type)), QString::fromStdString(RegisterValueText(o_.value))));
    Finish(kExitOk);
  });
}

}  // namespace ctl
