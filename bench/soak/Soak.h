#pragma once
// The fault soak's driver: the whole studio, offscreen, against qtr316sim on
// a line that loses and damages frames. It works the manual page as a user
// would (enable, absolute and relative moves, stops), reads and writes the
// settings and sends a program with its positions from the editor, one action
// at a time, for the given time; then it tells the
// controller to stop its faults (SIGUSR1) and goes on for a while on the
// clean line. Everything is driven by timers and counted from the link's
// signals; the report goes to standard output. bench/soak.sh starts the
// controller and runs this (SoakDriver.cpp); SoakReport.cpp prints the
// figures.
//
// Lost and damaged frames alone seldom take the link down (that needs a
// second and a half of requests unanswered in a row), so every two minutes
// the controller also stops for a few seconds (SIGSTOP, then SIGCONT), as
// one that hangs would; the last such outage ends with the faults. The
// studio must see each outage as a lost link and have the link back soon
// after it ends. What the studio sent meanwhile waits in the pseudo-terminal
// and is carried out when the controller wakes, as a hung controller with a
// deep receive buffer would.
//
// Each action ends one of these ways:
//   acknowledged   the controller's answer came and the link took it as the answer;
//   failed         the link gave it up and said so (commandFailed);
//   refused        the link did not send it and said so (commandRefused);
//   lost           none of these within its deadline: the fault the soak hunts.
// A settings chain ends completed, reported failed (an error in the status
// line) or lost (still running past its deadline, or ended in silence). A
// program transfer ends completed (the controller found the checksum right
// and the dialog says so), reported failed (an error line in the dialog) or
// lost (still running past its deadline, or ended with neither).

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <map>
#include <vector>

#include "Codes.h"
#include "LinkManager.h"

class Studio;
namespace console {
class TFMain;
}

namespace soak {

constexpr int kStepMs = 50;               // the driver's own tick
constexpr int kPauseBetweenActionsMs = 200;
constexpr qint64 kCommandDeadlineMs = 20'000;  // a retried stop or move is long over by then
constexpr qint64 kChainDeadlineMs = 60'000;  // settings chains and program transfers
constexpr qint64 kBoxWaitMs = 1'000;  // the box a finished write opens comes after the reply's handling
constexpr qint64 kReconnectAfterMs = 2'000;    // a connect that found nothing: the user clicks again
constexpr int kLatencyPeriodMs = 100;
constexpr qint64 kOutageMs = 5'000;
constexpr qint64 kOutageEveryMs = 120'000;

// Goals.
constexpr qint64 kLinkBackWithinMs = 2'000;
constexpr long kMemoryAllowanceKiB = 2048;  // growth from the end of the warm-up to the end
constexpr int kLatencyLimitMs = 500;

struct Tally {
  int sent = 0, acked = 0, failed = 0, refused = 0, lost = 0;
  int unseen = 0;  // failed or refused without an error in the status line
};
struct ChainTally {
  int started = 0, completed = 0, failed = 0, lost = 0;
  int cleanStarted = 0, cleanCompleted = 0;  // of those, started after the faults ended
};

enum class Action {
  Enable, MoveAbsolute, RelativePlus, StopM1, RelativeMinus, ReadSettings, StopAll, WriteSettings, Transfer
};
// One round; the stops come while the moves before them still run.
constexpr Action kRound[] = {Action::Enable,       Action::MoveAbsolute, Action::RelativePlus,
                             Action::StopM1,       Action::MoveAbsolute, Action::RelativeMinus,
                             Action::ReadSettings, Action::StopAll,      Action::WriteSettings,
                             Action::Transfer};

class Soak {
 public:
  struct Options {
    qint64 runMs = 0, cleanMs = 0;
    int simPid = 0;
    quint32 seed = 1;
  };

  Soak(Studio& studio, const Options& options);
  ~Soak();

  bool Finished() const { return finished_; }
  // Prints the report; true when every goal was met.
  bool Report() const;

 private:
  struct Outage {
    qint64 startMs, endMs;
    bool begun = false, ended = false;
    bool linkLost = false;  // the studio saw the link go down during it
    qint64 backMs = -1;     // link back this long after the end
  };
  struct Pending {
    enum Kind { None, Command, Read, Write, Transfer } kind = None;
    std::uint8_t code = 0;
    qint64 startMs = 0;
    bool clean = false;  // started after the faults ended
    bool ended = false;  // chains: no longer running
    qint64 endedMs = 0;
    bool endedWell = false, endedRed = false;
    QString endedStatus;  // the status line as the chain ended
    qsizetype boxesAtStart = 0;
  };

  qint64 Now() const { return clock_.elapsed(); }
  bool Clean() const { return outages_.back().ended; }
  qint64 FaultsOffMs() const { return outages_.back().endMs; }
  Tally& CommandTally() { return pending_.clean ? clean_ : faulty_; }
  bool StatusShowsError() const;
  bool LinkIdle() const;

  void Step();
  void StartNextAction();
  void Click(const char* button, devlink::Cmd code);
  void OnReply(std::uint8_t code);
  void OnState(ConnState state);
  void FinishCommand(int Tally::*outcome);
  void CheckChainEnd();
  void LoadProgram();
  void StartTransfer();
  void CheckTransferEnd(bool pastDeadline);
  bool WriteConfirmed() const;
  void ClassifyChain(bool pastDeadline);
  void RunOutages();
  void CheckLinkBack();
  void SampleMemory();

  Studio& studio_;
  LinkManager& link_;
  console::TFMain& console_;
  Options o_;
  QRandomGenerator random_;
  QElapsedTimer clock_;
  QTimer step_, latency_;
  Pending pending_;
  std::size_t round_ = 0;
  qint64 lastEndMs_ = 0;
  bool finished_ = false;

  Tally faulty_, clean_;
  std::map<std::uint8_t, int> failedByCode_;  // manual commands given up, both phases
  ChainTally reads_, writes_, transfers_;
  int failedSignals_ = 0, refusedSignals_ = 0, linkLostSignals_ = 0;
  int disconnections_ = 0, recoveries_ = 0, reconnectsByHand_ = 0;
  ConnState lastState_ = ConnState::Disconnected;
  qint64 downSinceMs_ = -1, longestDownMs_ = 0, notFoundSinceMs_ = -1;
  bool everConnected_ = false;
  std::vector<Outage> outages_;
  qint64 firstCleanAckMs_ = -1;

  std::vector<int> lateness_;
  qint64 lastTickMs_ = -1;
  long rssStart_ = -1, rssWarm_ = -1, rssEnd_ = -1, simRssWarm_ = -1, simRssEnd_ = -1;
  QList<long> rssPerMinute_;
  QStringList boxes_;
};

// The process's resident memory from its /proc status file; -1 when unknown.
long RssKiB(const QString& statusFile);

}  // namespace soak
