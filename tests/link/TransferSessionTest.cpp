// The rules of one transfer, case by case: what a controller answers (and
// when), what the session has sent in return, and how the transfer ends.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Codes.h"
#include "TransferSession.h"

using devlink::TransferAction;
using devlink::TransferKind;
using devlink::TransferOutcome;
using devlink::TransferSession;

namespace {

// One thing that happens to the session, at a time in ms after Begin.
struct Event {
  // Reply passes its word to OnReply and Timeout calls OnTimeout. Abort and Stop both end the
  // session through End, with the matching outcome.
  enum Type { Reply, Timeout, Abort, Stop } type;
  std::uint16_t word = 0;
  // Offset from the test's start time. With the default 0 every event happens at the start, so
  // only cases that set times reach the time budget.
  std::int64_t at = 0;
};

// R and T build replies and time-outs. Abort and Stop are written inline as {Event::Abort} and
// {Event::Stop}.
Event R(std::uint16_t word, std::int64_t at = 0) { return {Event::Reply, word, at}; }
Event T(std::int64_t at = 0) { return {Event::Timeout, 0, at}; }

struct Case {
  const char* name;
  TransferKind kind;
  std::uint16_t count;
  // Turned into an absolute time, start minus this value. For example, 100 gives a last reply at
  // 99900; a negative value passes -1 to Begin.
  std::int64_t lastReplyAgoMs;  // before Begin; negative: never
  std::vector<Event> events;
  // What the session asked for, in turn: H header, a number the item with
  // that index, - nothing, F finished.
  std::string trace;
  TransferOutcome outcome;
};

// Turns each action into one trace token. "?" appears only for a kind outside the four listed.
std::string Show(const TransferAction& a) {
  switch (a.kind) {
    case TransferAction::Kind::None: return "-";
    case TransferAction::Kind::SendHeader: return "H";
    case TransferAction::Kind::SendItem: return std::to_string(a.index);
    case TransferAction::Kind::Finished: return "F";
  }
  return "?";
}

std::vector<Event> Repeat(const Event& e, int n) { return std::vector<Event>(n, e); }

// Takes the left side by value, so chains such as AskInTurn(0, 2) + std::vector{R(kDone)} append
// onto a copy and leave the case data untouched.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr std::uint16_t kDone = controller::kTransferDone;
constexpr std::uint16_t kChecksum = controller::kTransferChecksumError;
constexpr std::uint16_t kWrite = controller::kTransferWriteError;

// Items(0, 4) gives " 0 1 2 3 4". The leading space lets it follow "H" directly in a trace.
std::string Items(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += " " + std::to_string(i);
  return s;
}

// Replies asking for each index from `from` to `to`, all at offset 0.
std::vector<Event> AskInTurn(int from, int to) {
  std::vector<Event> e;
  for (int i = from; i <= to; ++i) e.push_back(R(static_cast<std::uint16_t>(i)));
  return e;
}

// Each trace begins with Begin's token, followed by one token per event. In the quiet-line case
// Begin, the late done at 200 and the time-out at 500 give "-", and the header goes out only at
// the time-out at 700. When item 4 is asked for eight times, the first ask sends it, the next six
// give "-" and the eighth ends the transfer.
const Case kCases[] = {
    {"every item asked, then done", TransferKind::Program, 3, -1, AskInTurn(0, 2) + std::vector{R(kDone)},
     "H 0 1 2 F", TransferOutcome::Done},
    {"positions in turn", TransferKind::Positions, 2, -1, AskInTurn(0, 1) + std::vector{R(kDone)}, "H 0 1 F",
     TransferOutcome::Done},
    {"an empty table is done at once", TransferKind::Positions, 0, -1, {R(kDone)}, "H F", TransferOutcome::Done},
    {"an item asked for again is not sent twice at once", TransferKind::Program, 2, -1,
     {R(0), R(0), R(1), R(1), R(kDone)}, "H 0 - 1 - F", TransferOutcome::Done},
    // A done left over from an interrupted transfer, arriving at the start of
    // the next: before the header it is set aside, after it it is a lie.
    {"late done while waiting for a quiet line is set aside", TransferKind::Program, 1, 100,
     {R(kDone, 200), T(500), T(700), R(0, 720), R(kDone, 730)}, "- - - H 0 F", TransferOutcome::Done},
    {"late done after the header", TransferKind::Program, 18, -1, {R(kDone)}, "H F", TransferOutcome::EarlyResult},
    {"done after items 0-2 of 18", TransferKind::Program, 18, -1, AskInTurn(0, 2) + std::vector{R(kDone)},
     "H 0 1 2 F", TransferOutcome::EarlyResult},
    {"done with an item skipped", TransferKind::Program, 3, -1, {R(0), R(2), R(kDone)}, "H 0 2 F",
     TransferOutcome::EarlyResult},
    {"item 3999 of 18", TransferKind::Program, 18, -1, {R(0), R(3999)}, "H 0 F", TransferOutcome::IndexOutOfRange},
    {"item 18 of 18", TransferKind::Program, 18, -1, {R(18)}, "H F", TransferOutcome::IndexOutOfRange},
    {"an item asked for when none were announced", TransferKind::Positions, 0, -1, {R(0)}, "H F",
     TransferOutcome::IndexOutOfRange},
    {"words beyond the slots are not items", TransferKind::Positions, 1, -1, {R(200), R(0xFFF0), R(0), R(kDone)},
     "H - - 0 F", TransferOutcome::Done},
    {"the same item asked for forever", TransferKind::Program, 18, -1, AskInTurn(0, 4) + Repeat(R(4), 8),
     "H" + Items(0, 4) + " - - - - - - - F", TransferOutcome::ItemAskedTooOften},
    {"items asked round and round", TransferKind::Program, 2, -1,
     Repeat(R(0), 4) + Repeat(R(1), 4) + Repeat(R(0), 4) + Repeat(R(1), 4) + std::vector{R(0)},
     "H 0 - - - 1 - - - 0 - - - 1 - - - F", TransferOutcome::ItemAskedTooOften},
    {"checksum error", TransferKind::Program, 2, -1, {R(0), R(1), R(kChecksum)}, "H 0 1 F",
     TransferOutcome::ChecksumError},
    {"memory write error", TransferKind::Program, 2, -1, {R(0), R(1), R(kWrite)}, "H 0 1 F",
     TransferOutcome::WriteError},
    {"memory write error answering the header", TransferKind::Program, 18, -1, {R(kWrite)}, "H F",
     TransferOutcome::WriteError},
    {"position write error", TransferKind::Positions, 1, -1, {R(0), R(kWrite)}, "H 0 F", TransferOutcome::WriteError},
    {"silence: the header repeated ten times, then given up", TransferKind::Program, 5, -1, Repeat(T(), 11),
     "H H H H H H H H H H H F", TransferOutcome::NoAnswer},
    {"silence after an item repeats that item", TransferKind::Program, 5, -1,
     std::vector{R(0), R(1)} + Repeat(T(), 11), "H 0 1 1 1 1 1 1 1 1 1 1 1 F", TransferOutcome::NoAnswer},
    {"an item asked for again is sent again when its time-out comes", TransferKind::Program, 2, -1,
     {R(0), R(0), T(), R(1), R(kDone)}, "H 0 - 0 1 F", TransferOutcome::Done},
    {"a reply resets the count of time-outs", TransferKind::Program, 2, -1,
     Repeat(T(), 10) + std::vector{R(0)} + Repeat(T(), 10) + std::vector{R(1), R(kDone)},
     "H H H H H H H H H H H 0 0 0 0 0 0 0 0 0 0 0 1 F", TransferOutcome::Done},
    {"words that mean nothing do not keep it alive", TransferKind::Program, 2, -1,
     {R(0), T(), R(0xFFF0), T(), T(), T(), T(), T(), T(), T(), T(), T(), R(0xFFF0), T()},
     "H 0 0 - 0 0 0 0 0 0 0 0 0 - F", TransferOutcome::NoAnswer},
    {"a controller that keeps asking past the time budget", TransferKind::Program, 2, -1,
     {R(0, 10), R(0, 2000), R(1, 5000), R(1, 5799), R(1, 5801)}, "H 0 - 1 - F", TransferOutcome::TooLong},
    {"the user ends it; later replies start nothing", TransferKind::Program, 3, -1,
     {R(0), {Event::Abort}, R(1), R(kDone), T()}, "H 0 F - - F", TransferOutcome::Aborted},
    {"a STOP ends it", TransferKind::Program, 3, -1, {R(0), {Event::Stop}}, "H 0 F", TransferOutcome::Stopped},
};

class TransferSessionCases : public ::testing::TestWithParam<Case> {};

TEST_P(TransferSessionCases, RunsAsTheControllerAnswers) {
  const Case& c = GetParam();
  // Every case shares one constructor call, so only kind and count vary between cases.
  TransferSession s(c.kind, c.count, 0);
  // Kept well above zero so that start minus lastReplyAgoMs stays positive and never collides with
  // -1, which means "never".
  const std::int64_t start = 100000;
  std::string trace = Show(s.Begin(start, c.lastReplyAgoMs < 0 ? -1 : start - c.lastReplyAgoMs));
  for (const Event& e : c.events) {
    TransferAction a;
    switch (e.type) {
      case Event::Reply: a = s.OnReply(e.word, start + e.at); break;
      case Event::Timeout: a = s.OnTimeout(start + e.at); break;
      // End also returns an action. After Abort, later replies and time-outs give "-" and the
      // outcome stays Aborted.
      case Event::Abort: a = s.End(TransferOutcome::Aborted); break;
      case Event::Stop: a = s.End(TransferOutcome::Stopped); break;
    }
    trace += " " + Show(a);
  }
  EXPECT_EQ(trace, c.trace);
  EXPECT_EQ(s.Outcome(), c.outcome);
  // Every case must leave the session finished, including Done.
  EXPECT_FALSE(s.Running());
}

// gtest accepts only letters, digits and underscores in parameter names, so each other character
// of the case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, TransferSessionCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The last reply was 200 ms before Begin, so only kQuietMs - 200 remains to wait. The time-out at
// that moment sends the header, after which WaitMs reports the reply time-out.
TEST(TransferSession, WaitsForTheRestOfTheQuietTime) {
  TransferSession s(TransferKind::Program, 4, 0);
  EXPECT_EQ(Show(s.Begin(1000, 800)), "-");
  EXPECT_TRUE(s.WaitingForQuiet());
  EXPECT_EQ(s.WaitMs(1000), TransferSession::kQuietMs - 200);
  EXPECT_EQ(Show(s.OnTimeout(1000 + TransferSession::kQuietMs - 200)), "H");
  EXPECT_EQ(s.WaitMs(1300), TransferSession::kReplyTimeoutMs);
}

// Progress is (index + 1) * 100 / count for the index asked for. Index 24 of 25 gives 25 * 100 /
// 25 = 100.
TEST(TransferSession, ProgressFollowsTheIndexAskedFor) {
  TransferSession s(TransferKind::Program, 25, 0);
  s.Begin(0, -1);
  EXPECT_EQ(s.Progress(), 0);
  s.OnReply(0, 1);
  EXPECT_EQ(s.Progress(), 4);  // (0 + 1) * 100 / 25
  s.OnReply(24, 2);
  EXPECT_EQ(s.Progress(), 100);
}

// The budget leaves an honest transfer plenty of room: a whole program at
// 9600 baud, about two minutes on the wire, and a controller that takes
// 150 ms over each answer.
TEST(TransferSession, BudgetFitsSlowButHonestLines) {
  // 4000 * 33 = 132000 ms each way. Twice that plus 4000 * 150 = 600000 ms of answering is 864000
  // ms, about 14 minutes, which the budget must exceed.
  const std::int64_t wire = 4000 * 33;  // item and reply frames at 9600 baud
  EXPECT_GT(TransferSession::BudgetMs(TransferKind::Program, 4000, 9600), 2 * wire + 4000 * 150);
  // Even one position at baud 0 gets more than a second.
  EXPECT_GT(TransferSession::BudgetMs(TransferKind::Positions, 1, 0), 1000);
  // And it is finite: a stuck transfer ends within the hour.
  EXPECT_LT(TransferSession::BudgetMs(TransferKind::Program, 4000, 9600), 3600 * 1000);
}

}  // namespace

namespace {

// While the header or an item waits in the link's queue nothing counts as a
// time-out, but the budget still ends a transfer that cannot get out.
TEST(TransferSession, QueuedFramesCountAgainstTheBudgetOnly) {
  TransferSession s(TransferKind::Program, 1, 0);
  s.Begin(0, -1);
  // Fifty calls, every 100 ms up to 5000, with no OnTimeout or reply: CheckTime alone returns
  // nothing in that span.
  for (int t = 100; t <= 5000; t += 100) ASSERT_EQ(Show(s.CheckTime(t)), "-");
  EXPECT_TRUE(s.Running());
  // One ms past the session's own budget, CheckTime ends it with TooLong.
  EXPECT_EQ(Show(s.CheckTime(s.BudgetMs() + 1)), "F");
  EXPECT_EQ(s.Outcome(), TransferOutcome::TooLong);
}

}  // namespace
