#include "Soak.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include "Application.h"
#include "ConnectionDialog.h"
#include "ProgramEditor.h"
#include "EditView.h"
#include "ConsoleWindow.h"
#include "MessageBox.h"
#include "PositionPanel.h"
#include "ProjectFiles.h"
#include "TextCodec.h"
#include "TransferDialog.h"

namespace soak {

using devlink::Byte;
using devlink::Cmd;

long RssKiB(const QString& statusFile) {
  QFile f(statusFile);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

Soak::Soak(Studio& studio, const Options& options)
    : studio_(studio), link_(*studio.Link()), console_(*studio.Console()), o_(options), random_(options.seed) {
  const qint64 faultsEnd = o_.runMs - o_.cleanMs;
  for (qint64 end = kOutageEveryMs; end <= faultsEnd - kOutageEveryMs / 2; end += kOutageEveryMs)
    outages_.push_back({end - kOutageMs, end});
  outages_.push_back({std::max<qint64>(0, faultsEnd - kOutageMs), faultsEnd});
  msgbox::SetHook([this](const msgbox::Request& r) {
    boxes_ << r.caption + ": " + r.text;
    if (pending_.kind != Pending::Write)
      std::fprintf(stderr, "soak: box \"%s\" at %.1f s, outside a settings write\n", qPrintable(boxes_.last()),
                   Now() / 1000.0);
    // The one question is the editor's, at the end: save the program it
    // was given? No; a file dialog would wait for a user who is not there.
    return !r.yesNo;
  });
  // Connected after the console's own handlers: by the time these run, the
  // console has acted on the signal.
  QObject::connect(&link_, &LinkManager::replyReceived, [this](const std::uint8_t* p, std::size_t n) {
    if (n > 0) OnReply(p[0]);
  });
  QObject::connect(&link_, &LinkManager::commandFailed, [this](std::uint8_t code, bool) {
    ++failedSignals_;
    if (pending_.kind == Pending::Command && code == pending_.code) FinishCommand(&Tally::failed);
    CheckChainEnd();
  });
  QObject::connect(&link_, &LinkManager::commandRefused, [this](std::uint8_t code) {
    ++refusedSignals_;
    if (pending_.kind == Pending::Command && code == pending_.code) FinishCommand(&Tally::refused);
    CheckChainEnd();
  });
  QObject::connect(&link_, &LinkManager::linkLost, [this] {
    ++linkLostSignals_;
    CheckChainEnd();
  });
  QObject::connect(&link_, &LinkManager::stateChanged, [this](ConnState s) { OnState(s); });

  LoadProgram();
  clock_.start();
  rssStart_ = RssKiB("/proc/self/status");
  QObject::connect(&step_, &QTimer::timeout, [this] { Step(); });
  step_.start(kStepMs);
  latency_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&latency_, &QTimer::timeout, [this] {
    const qint64 now = clock_.elapsed();
    if (lastTickMs_ >= 0) lateness_.push_back(static_cast<int>(now - lastTickMs_ - kLatencyPeriodMs));
    lastTickMs_ = now;
  });
  latency_.start(kLatencyPeriodMs);
}

Soak::~Soak() {
  msgbox::SetHook({});
  for (const Outage& o : outages_)
    if (o.begun && !o.ended) ::kill(o_.simPid, SIGCONT);
}

bool Soak::StatusShowsError() const {
  const auto* label = console_.findChild<QLabel*>("Label_Status");
  return label && label->palette().color(QPalette::WindowText) == QColor(200, 0, 0);
}

bool Soak::LinkIdle() const {
  return link_.State() == ConnState::Connected && console_.LiveValuesFresh() && !link_.StopPending() &&
         link_.GetAckState() != devlink::AckState::Waiting && !console_.SettingsReadRunning() &&
         !console_.SettingsWriteRunning();
}

void Soak::Step() {
  const qint64 now = Now();
  SampleMemory();
  RunOutages();
  CheckLinkBack();
  // A connect whose identify frames were all lost ends in "not found"; the
  // user connects again.
  const ConnState s = link_.State();
  if (s == ConnState::NotFound || s == ConnState::PortClosed) {
    if (notFoundSinceMs_ < 0) notFoundSinceMs_ = now;
    if (now - notFoundSinceMs_ >= kReconnectAfterMs) {
      ++reconnectsByHand_;
      notFoundSinceMs_ = -1;
      studio_.Communication()->Connect();
    }
  } else {
    notFoundSinceMs_ = -1;
  }

  switch (pending_.kind) {
    case Pending::Command:
      if (now - pending_.startMs > kCommandDeadlineMs) {
        std::fprintf(stderr, "soak: command 0x%02X sent at %.1f s lost: no answer, failure or refusal; link state %d, %s 0x%02X\n",
                     pending_.code, pending_.startMs / 1000.0, static_cast<int>(link_.State()),
                     link_.GetAckState() == devlink::AckState::Waiting ? "waiting for" : "not waiting, last",
                     link_.WaitingCode());
        FinishCommand(&Tally::lost);
      }
      return;
    case Pending::Transfer:
      CheckTransferEnd(now - pending_.startMs > kChainDeadlineMs);
      return;
    case Pending::Read:
    case Pending::Write:
      // A write that ended without an error waits a little for its box: the
      // console opens it once the reply has been handled, and this step may
      // come first.
      if (pending_.ended && (pending_.kind == Pending::Read || pending_.endedRed || WriteConfirmed() ||
                             now - pending_.endedMs > kBoxWaitMs))
        ClassifyChain(false);
      else if (now - pending_.startMs > kChainDeadlineMs) ClassifyChain(true);
      return;
    case Pending::None:
      break;
  }
  if (now >= o_.runMs) {
    finished_ = true;
    rssEnd_ = RssKiB("/proc/self/status");
    simRssEnd_ = RssKiB(QString("/proc/%1/status").arg(o_.simPid));
    QApplication::quit();
    return;
  }
  if (now - lastEndMs_ >= kPauseBetweenActionsMs && LinkIdle()) StartNextAction();
}

void Soak::StartNextAction() {
  const Action a = kRound[round_++ % std::size(kRound)];
  pending_ = {};
  pending_.startMs = Now();
  pending_.clean = Clean();
  switch (a) {
    case Action::Enable: return Click("Btn_En_M1", Cmd::EnableDrives);
    case Action::MoveAbsolute:
      console_.findChild<QLineEdit*>("Edit_XAbs2")->setText(QString::number(random_.bounded(0, 200)));
      return Click("Btn_Set_XAbs2", Cmd::MoveAbsolute);
    case Action::RelativePlus: return Click("Btn_Set_XRelPlus", Cmd::MoveRelative);
    case Action::RelativeMinus: return Click("Btn_Set_XRelMinus", Cmd::MoveRelative);
    case Action::StopM1: return Click("Btn_Stop_M1", Cmd::Stop);
    case Action::StopAll: return Click("Btn_Stop_ALL", Cmd::Stop);
    case Action::WriteSettings:
      if (console_.SettingsRead()) {
        pending_.kind = Pending::Write;
        pending_.boxesAtStart = boxes_.size();
        ++writes_.started;
        writes_.cleanStarted += pending_.clean;
        if (!console_.StartSettingsWrite()) {
          std::fprintf(stderr, "soak: the settings write did not start although the settings were read\n");
          ClassifyChain(true);
        }
        return;
      }
      [[fallthrough]];  // nothing read to write back: read instead
    case Action::ReadSettings:
      pending_.kind = Pending::Read;
      ++reads_.started;
      reads_.cleanStarted += pending_.clean;
      console_.StartSettingsRead();
      CheckChainEnd();
      return;
    case Action::Transfer: return StartTransfer();
  }
}

// The program a user would send: the example with its position table, as
// the editor holds it after opening both.
void Soak::LoadProgram() {
  const auto program = kvl::ReadFileBytes(EXAMPLES_DIR "/positions.prg");
  if (!program || !studio_.PosPanel()->LoadFile(EXAMPLES_DIR "/positions.csv")) {
    std::fprintf(stderr, "soak: could not read the example program or its positions from %s\n", EXAMPLES_DIR);
    return;  // every transfer then ends lost, with its reason
  }
  studio_.Editor()->ProgramView()->SetLines(kvl::SplitLines(*program));
}

// As the user does it: "send" in the editor compiles and opens the transfer
// dialog; both parts are ticked and sent.
void Soak::StartTransfer() {
  pending_.kind = Pending::Transfer;
  ++transfers_.started;
  transfers_.cleanStarted += pending_.clean;
  studio_.Editor()->findChild<QPushButton*>("Bt_UploadProgram")->click();
  TFormUpload* upload = studio_.Upload();
  if (!upload->isVisible()) {
    std::fprintf(stderr, "soak: the transfer dialog did not open: the example did not compile or was not loaded\n");
    CheckTransferEnd(true);
    return;
  }
  upload->findChild<QCheckBox*>("Cb_SendProgram")->setChecked(true);
  upload->findChild<QCheckBox*>("Cb_SendPos")->setChecked(true);
  upload->findChild<QPushButton*>("Btn_Upload")->click();
  CheckTransferEnd(false);
}

// The dialog says how a transfer ended: the closing line once the controller
// confirmed both banks (it answers "done" only when the checksum over what
// it received is the announced one), or an error line.
void Soak::CheckTransferEnd(bool pastDeadline) {
  TFormUpload* upload = studio_.Upload();
  if (upload->Busy() && !pastDeadline) return;
  const QString log = upload->findChild<QTextEdit*>("RichEdit_Info")->toPlainText();
  const bool done = !upload->Busy() && log.contains("====== Programowanie zakonczone ======");
  const bool failed = !upload->Busy() && (log.contains("Błąd") || log.contains("Brak połączenia"));
  const QString last = log.section('\n', -1);
  if (done) {
    ++transfers_.completed;
    transfers_.cleanCompleted += pending_.clean;
  } else if (failed) {
    ++transfers_.failed;
    std::fprintf(stderr, "soak: program transfer started at %.1f s reported failed at %.1f s: \"%s\"\n",
                 pending_.startMs / 1000.0, Now() / 1000.0, qPrintable(last));
  } else {
    ++transfers_.lost;
    std::fprintf(stderr, "soak: program transfer started at %.1f s lost: %s; last line \"%s\"; link state %d\n",
                 pending_.startMs / 1000.0, upload->Busy() ? "still running after its deadline" : "ended with neither result",
                 qPrintable(last), static_cast<int>(link_.State()));
  }
  // A finished transfer closes its dialog by itself; after a failure the
  // user closes it.
  if (!done && upload->isVisible()) {
    if (auto* close = upload->findChild<QPushButton*>("Btn_Close"); close->isEnabled()) close->click();
  }
  pending_ = {};
  lastEndMs_ = Now();
}

void Soak::Click(const char* button, Cmd code) {
  pending_.kind = Pending::Command;
  pending_.code = Byte(code);
  ++CommandTally().sent;
  console_.findChild<QPushButton*>(button)->click();  // a refusal is reported inside the click
  // Neither refused nor waiting for its answer: the click sent nothing and
  // nobody said so.
  const bool waiting = link_.GetAckState() == devlink::AckState::Waiting && link_.WaitingCode() == pending_.code;
  if (pending_.kind == Pending::Command && !waiting) {
    std::fprintf(stderr, "soak: %s sent nothing and reported nothing\n", button);
    FinishCommand(&Tally::lost);
  }
}

void Soak::OnReply(std::uint8_t code) {
  CheckLinkBack();
  if (pending_.kind == Pending::Command && code == pending_.code) {
    const bool stillWaiting = link_.GetAckState() == devlink::AckState::Waiting && link_.WaitingCode() == code;
    const bool stopOpen = code == Byte(Cmd::Stop) && link_.StopPending();
    if (!stillWaiting && !stopOpen) FinishCommand(&Tally::acked);
  }
  CheckChainEnd();
}

void Soak::FinishCommand(int Tally::*outcome) {
  Tally& t = CommandTally();
  ++(t.*outcome);
  if (outcome == &Tally::failed) ++failedByCode_[pending_.code];
  if ((outcome == &Tally::failed || outcome == &Tally::refused) && !StatusShowsError()) ++t.unseen;
  if (outcome == &Tally::acked && pending_.clean && firstCleanAckMs_ < 0) firstCleanAckMs_ = Now() - FaultsOffMs();
  pending_ = {};
  lastEndMs_ = Now();
}

// Called from the signals a chain can end on, after the console's handlers.
void Soak::CheckChainEnd() {
  if (pending_.ended) return;
  if (pending_.kind == Pending::Read && !console_.SettingsReadRunning()) {
    pending_.endedWell = console_.SettingsRead();
  } else if (pending_.kind == Pending::Write && !console_.SettingsWriteRunning()) {
    pending_.endedWell = false;  // known when the box the end opens has come
  } else {
    return;
  }
  pending_.ended = true;
  pending_.endedMs = Now();
  pending_.endedRed = StatusShowsError();
  if (const auto* status = console_.findChild<QLabel*>("Label_Status")) pending_.endedStatus = status->text();
}

bool Soak::WriteConfirmed() const {
  return std::any_of(boxes_.begin() + pending_.boxesAtStart, boxes_.end(),
                     [](const QString& b) { return b.contains("Ustawienia zapisane w sterowniku"); });
}

void Soak::ClassifyChain(bool pastDeadline) {
  ChainTally& t = pending_.kind == Pending::Read ? reads_ : writes_;
  const bool well = pending_.kind == Pending::Read ? pending_.endedWell : WriteConfirmed();
  const char* what = pending_.kind == Pending::Read ? "read" : "write";
  if (!pending_.ended)
    if (const auto* status = console_.findChild<QLabel*>("Label_Status")) pending_.endedStatus = status->text();
  if (pastDeadline || (!well && !pending_.endedRed)) {
    ++t.lost;
    // What the lead needs to find it.
    std::fprintf(stderr, "soak: settings %s started at %.1f s lost: %s; status line \"%s\"; link state %d, %s 0x%02X\n",
                 what, pending_.startMs / 1000.0,
                 pastDeadline ? "still running after its deadline" : "ended with no result and no error shown",
                 qPrintable(pending_.endedStatus), static_cast<int>(link_.State()),
                 link_.GetAckState() == devlink::AckState::Waiting ? "waiting for" : "not waiting, last",
                 link_.WaitingCode());
  } else if (well) {
    ++t.completed;
    t.cleanCompleted += pending_.clean;
  } else {
    ++t.failed;
    std::fprintf(stderr, "soak: settings %s started at %.1f s ended at %.1f s reported failed: \"%s\"\n", what,
                 pending_.startMs / 1000.0, pending_.endedMs / 1000.0, qPrintable(pending_.endedStatus));
  }
  pending_ = {};
  lastEndMs_ = Now();
}

void Soak::OnState(ConnState state) {
  const qint64 now = Now();
  const bool up = state == ConnState::Connected, wasUp = lastState_ == ConnState::Connected;
  if (wasUp && !up) {
    ++disconnections_;
    downSinceMs_ = now;
    for (Outage& o : outages_)
      if (o.begun && !o.ended) o.linkLost = true;
  } else if (up && !wasUp) {
    if (everConnected_) {
      ++recoveries_;
      if (downSinceMs_ >= 0) longestDownMs_ = std::max(longestDownMs_, now - downSinceMs_);
    }
    everConnected_ = true;
    downSinceMs_ = -1;
  }
  lastState_ = state;
  CheckLinkBack();
}

// The outage's times are kept as planned; the signals go on the first step
// at or after them.
void Soak::RunOutages() {
  const qint64 now = Now();
  for (Outage& o : outages_) {
    if (!o.begun && now >= o.startMs) {
      o.begun = true;
      ::kill(o_.simPid, SIGSTOP);
    }
    if (o.begun && !o.ended && now >= o.endMs) {
      o.ended = true;
      o.endMs = now;
      // The last outage ends the faults: the controller takes SIGUSR1 as it
      // wakes, before it reads what the studio sent meanwhile.
      if (&o == &outages_.back()) ::kill(o_.simPid, SIGUSR1);
      ::kill(o_.simPid, SIGCONT);
    }
  }
}

// The link is back when it is up, the live values are current again and no
// stop waits for its answer: the studio is usable as before.
void Soak::CheckLinkBack() {
  const bool ready = link_.State() == ConnState::Connected && console_.LiveValuesFresh() && !link_.StopPending();
  if (!ready) return;
  for (Outage& o : outages_)
    if (o.ended && o.backMs < 0) o.backMs = Now() - o.endMs;
}

// The first figure is taken at start-up; the warm-up (fonts, caches, the
// first settings read) ends at a fifth of the run, at most a minute.
void Soak::SampleMemory() {
  const qint64 now = Now();
  if (rssWarm_ < 0 && now >= std::min<qint64>(60'000, o_.runMs / 5)) {
    rssWarm_ = RssKiB("/proc/self/status");
    simRssWarm_ = RssKiB(QString("/proc/%1/status").arg(o_.simPid));
  }
  if (now >= (rssPerMinute_.size() + 1) * 60'000LL) rssPerMinute_ << RssKiB("/proc/self/status");
}

}  // namespace soak
