// The soak's report: plain text on standard output, the figures first, then
// the goals, each met or MISSED.
#include <QString>
#include <algorithm>
#include <cstdio>

#include "Soak.h"

namespace soak {
namespace {

// A negative value means the size is unknown and prints as "?"; otherwise KiB become MiB with one
// decimal, so 3072 prints as "3.0".
QString MiB(long kib) { return kib < 0 ? QString("?") : QString::number(kib / 1024.0, 'f', 1); }

}  // namespace

bool Soak::Report() const {
  auto line = [](const QString& s) { std::printf("%s\n", qPrintable(s)); };
  auto yes = [](bool ok) { return QString(ok ? "met" : "MISSED"); };
  // The faulty part is the run minus its clean tail, so 600 s with 60 s clean gives 540 s.
  const qint64 faultyMs = o_.runMs - o_.cleanMs;
  line(QString("Ran %1 s: %2 s with faults, %3 s clean (SIGUSR1 to qtr316sim).")
           .arg(Now() / 1000).arg(faultyMs / 1000).arg(o_.cleanMs / 1000));
  line(QString("Outages: the controller stopped (SIGSTOP) for %1 s every %2 s, the last one ending with the faults.")
           .arg(kOutageMs / 1000).arg(kOutageEveryMs / 1000));
  line("");
  line("Manual commands (enable, absolute and relative moves, stops)  with faults / clean");
  // The pointer to member picks the same counter from both tallies; the label is left-aligned in
  // 34 columns and the two figures are right-aligned in 6 and 5.
  auto row = [&](const char* what, int Tally::*f) {
    line(QString("  %1 %2 / %3").arg(what, -34).arg(faulty_.*f, 6).arg(clean_.*f, 5));
  };
  row("sent", &Tally::sent);
  row("acknowledged", &Tally::acked);
  row("reported failed", &Tally::failed);
  QStringList byCode;
  // The map keeps codes in ascending order, and each code prints as two hex digits, so three
  // failures of 0x96 read "3 × 0x96".
  for (const auto& [code, n] : failedByCode_) byCode << QString("%1 × 0x%2").arg(n).arg(code, 2, 16, QChar('0'));
  if (!byCode.isEmpty()) line("    of which " + byCode.join(", ") + "  (0x94 enable, 0x96 stop, 0x99 relative, 0x9A absolute)");
  row("reported refused", &Tally::refused);
  row("failed/refused without a red status", &Tally::unseen);
  const QString lost = QString("lost (no outcome in %1 s)").arg(kCommandDeadlineMs / 1000);
  row(qPrintable(lost), &Tally::lost);
  auto chains = [&](const char* what, const ChainTally& t) {
    line(QString("%1: %2 started, %3 completed, %4 reported failed, %5 lost; on the clean line %6 of %7 completed")
             .arg(what).arg(t.started).arg(t.completed).arg(t.failed).arg(t.lost).arg(t.cleanCompleted)
             .arg(t.cleanStarted));
  };
  chains("Settings reads", reads_);
  chains("Settings writes", writes_);
  chains("Program transfers (program and positions)", transfers_);
  line(QString("All commands on the link (chain steps included): %1 commandFailed, %2 commandRefused")
           .arg(failedSignals_).arg(refusedSignals_));
  line("");
  line(QString("Link: %1 disconnections, %2 recoveries (longest down %3 ms), %4 linkLost signals, "
               "%5 connects by hand after \"not found\"")
           .arg(disconnections_).arg(recoveries_).arg(longestDownMs_).arg(linkLostSignals_).arg(reconnectsByHand_));
  QStringList backs;
  int seenLost = 0;
  for (const Outage& o : outages_) {
    // A backMs of -1 means no return of the link was recorded for that outage.
    backs << QString("%1%2").arg(o.backMs).arg(o.linkLost ? "" : " (not seen as lost)");
    seenLost += o.linkLost;
  }
  line(QString("Outages: %1, seen as a lost link: %2; link back (up, live values current, no stop waiting) "
               "this many ms after each ended: %3")
           .arg(outages_.size()).arg(seenLost).arg(backs.join(", ")));
  line(QString("Faults stopped at %1 s; link back %2 ms later; first command after that acknowledged %3 ms "
               "after the faults stopped")
           .arg(FaultsOffMs() / 1000).arg(outages_.back().backMs).arg(firstCleanAckMs_));
  line("");
  QStringList minutes;
  for (long kib : rssPerMinute_) minutes << MiB(kib);
  line(QString("Memory (VmRSS, MiB): studio at start %1, after warm-up %2, at end %3 (growth after warm-up %4 KiB); "
               "qtr316sim after warm-up %5, at end %6")
           .arg(MiB(rssStart_), MiB(rssWarm_), MiB(rssEnd_)).arg(rssEnd_ - rssWarm_)
           .arg(MiB(simRssWarm_), MiB(simRssEnd_)));
  line("  studio each minute: " + minutes.join(' '));
  std::vector<int> late = lateness_;
  std::sort(late.begin(), late.end());
  const int maxLate = late.empty() ? -1 : late.back();
  // After sorting, the 99th percentile is the element at size*99/100: 6000 ticks give index 5940,
  // and 50 ticks give index 49, which is the maximum.
  const int p99 = late.empty() ? -1 : late[late.size() * 99 / 100];
  // Ticks more than 250 ms late are counted for the report only; no goal uses this figure.
  const auto over = std::count_if(late.begin(), late.end(), [](int l) { return l > 250; });
  line(QString("Event loop: %1 ticks of a %2 ms timer, lateness max %3 ms, 99th percentile %4 ms, %5 over 250 ms")
           .arg(late.size()).arg(kLatencyPeriodMs).arg(maxLate).arg(p99).arg(over));
  line(QString("Message boxes answered: %1%2").arg(boxes_.size()).arg(boxes_.isEmpty() ? "" : " (last: " + boxes_.last() + ")"));
  line("");
  // A command that failed or was refused with no red status line counts against this goal just as
  // a lost one does.
  const bool nothingLost = faulty_.lost + clean_.lost + reads_.lost + writes_.lost + transfers_.lost == 0 &&
                           faulty_.unseen + clean_.unseen == 0;
  // At least one clean command and one clean transfer must have started; reads and writes pass
  // even when none of them started on the clean line.
  const bool cleanClean = clean_.sent > 0 && clean_.acked == clean_.sent && transfers_.cleanStarted > 0 &&
                          reads_.cleanCompleted == reads_.cleanStarted &&
                          writes_.cleanCompleted == writes_.cleanStarted &&
                          transfers_.cleanCompleted == transfers_.cleanStarted;
  // An outage whose link never came back keeps backMs at -1 and fails this goal.
  const bool back = std::all_of(outages_.begin(), outages_.end(), [](const Outage& o) {
    return o.backMs >= 0 && o.backMs <= kLinkBackWithinMs;
  });
  const bool allSeen = seenLost == static_cast<int>(outages_.size());
  // Both samples must be known (positive), so a missing reading fails the goal instead of passing
  // it.
  const bool flat = rssWarm_ > 0 && rssEnd_ > 0 && rssEnd_ - rssWarm_ <= kMemoryAllowanceKiB;
  // With no ticks recorded maxLate is -1, and the goal fails.
  const bool answers = maxLate >= 0 && maxLate <= kLatencyLimitMs;
  line("Goals:");
  // The label and its colon are left-aligned in 52 columns, so every verdict lines up.
  auto goal = [&](const QString& what, bool ok) { line(QString("  %1 %2").arg(what + ":", -52).arg(yes(ok))); };
  goal("every command and transfer ended or reported, none lost", nothingLost);
  goal("on the clean line everything acknowledged and completed", cleanClean);
  goal("every outage shown as a lost link", allSeen);
  goal(QString("link back within %1 ms after each outage ended").arg(kLinkBackWithinMs), back);
  goal(QString("memory flat (at most %1 KiB after warm-up)").arg(kMemoryAllowanceKiB), flat);
  goal(QString("studio answers (timer never %1 ms late)").arg(kLatencyLimitMs), answers);
  std::fflush(stdout);
  return nothingLost && cleanClean && allSeen && back && flat && answers;
}

}  // namespace soak
