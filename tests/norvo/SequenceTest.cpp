// Sequences stepped by the SDK's frames: nesting, waits, failures, cancellation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvo/NorvoApp.h"
#include "norvo/core/NGameObj.h"
#include "norvo/sequence/ChainSequence.h"
#include "norvo/sequence/SeqWrap.h"
#include "norvo/sequence/SequenceException.h"
#include "norvo/sequence/YieldInstructionSequence.h"
#include "norvo/core/NorvoLog.h"
#include "tests/norvo/TestHost.h"

namespace {

using norvo::NRoutine;
using norvo::NYield;
using norvo::Sequence;

// Steps coroutines and checks in which order their parts run, how they end and what their owner
// learns of it. Some tests call MoveNext themselves; others hand the sequence to NGameObj and
// advance it with NorvoApp::Frame. The routines write to a log owned by the test, held by
// reference, so the log has to outlive them, while the name is copied into the coroutine. One null
// yield is one step, so Record with 2 frames yields twice between its start and end entries.
NRoutine Record(std::vector<std::string>& log, std::string name, int frames) {
  log.push_back(name + " start");
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  log.push_back(name + " end");
}

// Yields one of each kind: a nested routine, a wait and a value. That makes 2 + 1 + 1 = 4 steps,
// as entering the nested routine costs no step of its own.
NRoutine Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  co_yield Record(log, "inner", 2);
  co_yield norvo::NWaitFrames(1);
  co_yield NYield::Value(std::string("value"));
  log.push_back("outer end");
}

class SequenceTest : public norvo_test::SdkTest {};

TEST_F(SequenceTest, NestedRoutineRunsNextAndParentResumesAfterIt) {
  std::vector<std::string> log;
  auto seq = std::make_shared<norvo::TypedSequence<std::string>>(Outer(log));
  std::vector<size_t> logSizePerStep;
  while (seq->MoveNext()) logSizePerStep.push_back(log.size());
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  // inner's two frames, the one-frame wait, the value: four steps that yielded.
  EXPECT_EQ(logSizePerStep.size(), 4u);
  // Set by the last MoveNext, the one that returned false and so added no entry to the sizes.
  EXPECT_TRUE(seq->Done());
  EXPECT_FALSE(seq->Failed());
}

TEST_F(SequenceTest, ValueBecomesCurrent) {
  std::vector<std::string> log;
  auto seq = std::make_shared<norvo::TypedSequence<std::string>>(Outer(log));
  std::string last;
  // The steps for the nested routine and the wait leave the current value empty, so only non-empty
  // ones are kept.
  while (seq->MoveNext())
    if (!seq->CurrentValue().empty()) last = seq->CurrentValue();
  EXPECT_EQ(last, "value");
}

// The yield puts the throw into the second step, so the failure comes from a running sequence and
// not from starting it.
NRoutine Throws() {
  co_yield nullptr;
  throw std::runtime_error("broken step");
}

TEST_F(SequenceTest, ExceptionEndsTheSequenceAndReachesTheDropOut) {
  std::string dropped;
  auto seq = std::make_shared<norvo::SequenceWrap>(Throws(), [&](std::exception_ptr e) {
    dropped = norvo::NorvoLogBase::Describe(e);
  });
  // Starting also runs the first step, up to the yield, so a single frame afterwards reaches the
  // throw.
  norvo::NGameObj::Instance().StartSequence(seq);
  EXPECT_FALSE(seq->Done());
  norvo::NorvoApp::Frame();
  EXPECT_TRUE(seq->Done());
  // A failed sequence is both Done and Failed; Done alone does not mean success.
  EXPECT_TRUE(seq->Failed());
  EXPECT_EQ(dropped, "broken step");
  EXPECT_EQ(norvo::NGameObj::Instance().RunningSequences(), 0u);
}

TEST_F(SequenceTest, CancelEndsARunningSequenceWithAWarning) {
  std::vector<std::string> log;
  bool droppedCancel = false;
  auto seq = std::make_shared<norvo::SeqWrap<int>>(Record(log, "long", 100), [&](std::exception_ptr e) {
    // Rethrowing is how the handler learns the type held by the exception_ptr.
    try {
      std::rethrow_exception(e);
    } catch (const norvo::SequenceCancelException&) {
      droppedCancel = true;
    } catch (...) {
    }
  });
  norvo::NGameObj::Instance().StartSequence(seq);
  norvo::NorvoApp::Frame();
  // Takes effect at once; the checks below need no further frame.
  seq->Cancel();
  EXPECT_TRUE(seq->Done());
  EXPECT_TRUE(seq->Failed());
  EXPECT_TRUE(droppedCancel);
  EXPECT_EQ(host->Count("Action cancelled : ", norvo::NLogLevel::Warning), 1u);
  // One more frame shows that the cancelled routine is not resumed: "long end" never appears.
  norvo::NorvoApp::Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"long start"}));
}

TEST_F(SequenceTest, WaitLastsUntilTheOtherSequenceIsDone) {
  std::vector<std::string> log;
  auto first = std::make_shared<Sequence>(Record(log, "first", 3));
  // The captures live in the closure and not in the coroutine, so the lambda must be a named
  // variable that lasts as long as the routine runs.
  auto waiter = [&]() -> NRoutine {
    co_yield first->Wait();
    log.push_back("waiter done");
  };
  auto second = std::make_shared<Sequence>(waiter());
  norvo::NGameObj::Instance().StartSequence(first);
  norvo::NGameObj::Instance().StartSequence(second);
  // The first sequence needs three frames after its start; the rest give the waiter time to
  // notice.
  for (int i = 0; i < 5; ++i) norvo::NorvoApp::Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first start", "first end", "waiter done"}));
}

TEST_F(SequenceTest, ChainRunsInTurnAndMultiSideBySide) {
  std::vector<std::string> chainLog, multiLog;
  auto chain = std::make_shared<norvo::ChainSequence>(std::vector<std::shared_ptr<Sequence>>{
      std::make_shared<Sequence>(Record(chainLog, "a", 1)), std::make_shared<Sequence>(Record(chainLog, "b", 1))});
  while (chain->MoveNext()) {
  }
  // The second routine starts only when the first has ended.
  EXPECT_EQ(chainLog, (std::vector<std::string>{"a start", "a end", "b start", "b end"}));

  auto multi = std::make_shared<norvo::MultiSequence>(std::vector<std::shared_ptr<Sequence>>{
      std::make_shared<Sequence>(Record(multiLog, "a", 1)), std::make_shared<Sequence>(Record(multiLog, "b", 1))});
  while (multi->MoveNext()) {
  }
  // Both start in the same step and end in the same later step, in list order, hence the
  // interleaved log.
  EXPECT_EQ(multiLog, (std::vector<std::string>{"a start", "b start", "a end", "b end"}));

  auto failingChain = std::make_shared<norvo::ChainSequence>(std::vector<std::shared_ptr<Sequence>>{
      std::make_shared<Sequence>(Throws()), std::make_shared<Sequence>(Record(chainLog, "never", 0))});
  while (failingChain->MoveNext()) {
  }
  EXPECT_TRUE(failingChain->Failed());
  // The log still has the four entries from above; a started "never" would have added two even
  // with 0 frames.
  EXPECT_EQ(chainLog.size(), 4u);
}

TEST_F(SequenceTest, WaitForFrameAndWaitMillisFollowFramesAndTheClock) {
  auto frames = std::make_shared<norvo::WaitForFrame>(3);
  int steps = 0;
  while (frames->MoveNext()) ++steps;
  EXPECT_EQ(steps, 3);

  // Set before the first MoveNext, so that the wait is measured from 0.
  host->SetNow(0);
  auto timed = std::make_shared<norvo::YieldInstructionSequence>(std::make_shared<norvo::NWaitMillis>(2000));
  EXPECT_TRUE(timed->MoveNext());
  host->SetNow(1999);
  EXPECT_TRUE(timed->MoveNext());
  // The limit is inclusive: 1999 ms still waits, 2000 ms ends it.
  host->SetNow(2000);
  EXPECT_FALSE(timed->MoveNext());
}

}  // namespace
