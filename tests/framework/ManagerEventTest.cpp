// The event bus: registration rules, delivery order and re-entrancy.
#include <gtest/gtest.h>

#include "framework/core/ManagerEvent.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Lumo;
using testing_support::Listener;

namespace {

// Exercises the static event bus by registering callbacks, raising commands and comparing the
// strings the callbacks append to `calls` with an exact list, so both the set of listeners reached
// and their order are checked. Component listeners write through a pointer to that vector, while
// lambdas reach it through the captured fixture. The bus outlives a single test, so the base
// fixture's reset before and after each one matters: a registration left behind would add calls or
// entries to the next test's counts.
class ManagerEventTest : public testing_support::FrameworkFixture {
 protected:
  // Gives each listener its own node, so a test can destroy one owner without touching the others.
  // The log pointer has to be set before a raise, since the handlers dereference it unchecked.
  Listener* MakeListener(const std::string& name) {
    auto* l = world->CreateNode(name)->AddComponent<Listener>();
    l->log = &calls;
    l->name = name;
    return l;
  }
  std::vector<std::string> calls;
};

TEST_F(ManagerEventTest, SameOwnerAndMethodIsStoredOnceButLambdasAreNot) {
  Listener* a = MakeListener("a");
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, EventCallback::Of(a, &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, EventCallback::Of(a, &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, EventCallback::Of(a, &Listener::OnOther));
  // An empty callback must be ignored on registration; it has nothing to run and must leave no
  // mark in the expected list.
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, EventCallback{});
  auto lambda = [this](const EventArg&) { calls.push_back("lambda"); };
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, lambda);
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, lambda);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHECK_POINT);
  // Six registrations give four calls: the repeated pair of `a` and OnEvent collapses to one, the
  // empty callback adds none, and the lambda passed twice counts twice because it has no owner and
  // method to compare.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a.other", "lambda", "lambda"}));
  calls.clear();
  ManagerEvent::RaiseEvent(EventCMD::EVENT_END_GAME);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ManagerEventTest, SceneListenersComeBeforePermanentOnesAndCarryTheArgument) {
  int seen = 0;
  // The permanent listener is registered first on purpose: the expected order "scene", "core" then
  // comes from the kind of listener and not from the order of registration.
  ManagerEvent::RegEventCore(EventCMD::EVENT_CHANGE_SKIN, EventCallback::Of(MakeListener("core"), &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHANGE_SKIN, [&](const EventArg& arg) {
    calls.push_back("scene");
    // The cast needs the exact type that was raised. The 7 below is an int; another type, even a
    // long, would make any_cast throw.
    seen = std::any_cast<int>(arg);
  });
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_SKIN, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "core"}));
  EXPECT_EQ(seen, 7);
  ManagerEvent::ClearEvent();
  calls.clear();
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_SKIN, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"core"}));  // permanent listeners survive
}

TEST_F(ManagerEventTest, ListenerAddedDuringARaiseIsCalledInThatRaise) {
  ManagerEvent::RegEvent(EventCMD::EVENT_JET_PACK, [this](const EventArg&) {
    calls.push_back("first");
    ManagerEvent::RegEvent(EventCMD::EVENT_JET_PACK, [this](const EventArg&) { calls.push_back("added"); });
  });
  ManagerEvent::RaiseEvent(EventCMD::EVENT_JET_PACK);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ManagerEventTest, NestedRaiseRunsToItsEndBeforeTheOuterWalkGoesOn) {
  ManagerEvent::RegEvent(EventCMD::EVENT_SHIELD_UP, [this](const EventArg&) {
    calls.push_back("outer1");
    // The nested raise has to finish inside this call. If it were queued until the outer walk
    // ended, the list would read outer1, outer2, inner.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_END_GAME);
  });
  ManagerEvent::RegEvent(EventCMD::EVENT_END_GAME, [this](const EventArg&) { calls.push_back("inner"); });
  ManagerEvent::RegEvent(EventCMD::EVENT_SHIELD_UP, [this](const EventArg&) { calls.push_back("outer2"); });
  ManagerEvent::RaiseEvent(EventCMD::EVENT_SHIELD_UP);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST_F(ManagerEventTest, RemoveByCallbackOrByCommandAndDestroyedOwnersAreDropped) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(a, &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(b, &Listener::OnEvent));
  // Gives `b` a second registration under another command, which the removal of EVENT_POPUP_CLOSE
  // leaves alone. It is the one entry still there when the owner is destroyed.
  ManagerEvent::RegEvent(EventCMD::EVENT_FIRST_SCAN, EventCallback::Of(b, &Listener::OnEvent));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_CLOSE, EventCallback::Of(a, &Listener::OnEvent));
  ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_CLOSE);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_POPUP_CLOSE);
  world->DestroyImmediate(&b->GetNode());
  calls.clear();
  ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_CLOSE);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_SCAN);
  EXPECT_TRUE(calls.empty());
  // A dead owner's entry must leave the list as well, not just be skipped when the event is
  // raised.
  EXPECT_TRUE(ManagerEvent::ListEvent().empty());
}

}  // namespace

namespace {

TEST_F(ManagerEventTest, ListenerThatRemovesItselfAndClearsTheBusDuringARaiseIsSafe) {
  std::string captured = "kept alive while running";
  ManagerEvent::RegEvent(EventCMD::EVENT_SPAWN, [this, captured](const EventArg&) {
    // Removing by command also takes out the second listener registered below, so the walk must
    // notice that and not call it from an earlier copy of the list.
    ManagerEvent::RemoveEvent(EventCMD::EVENT_SPAWN);
    ManagerEvent::ClearEvent();
    calls.push_back(captured);  // reads the lambda's own state after its entry is gone
  });
  ManagerEvent::RegEvent(EventCMD::EVENT_SPAWN, [this](const EventArg&) { calls.push_back("never"); });
  ManagerEvent::RaiseEvent(EventCMD::EVENT_SPAWN);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept alive while running"}));
}

}  // namespace

namespace {

struct SelfRemover : engine::Component {
  std::vector<std::string>* log = nullptr;
  void OnEvent(const EventArg&) {
    log->push_back("removes itself");
    // Builds a fresh callback from the same owner and method; removal finds the stored entry by
    // that pair, not by the identity of the callback object.
    ManagerEvent::RemoveEvent(EventCMD::EVENT_DAMAGE, EventCallback::Of(this, &SelfRemover::OnEvent));
  }
};

// Removal happens in two ways in the middle of a walk: the first listener takes itself out, and a
// later one destroys the owner of the entry after it. A walk by plain index over a list that
// shrinks at once would skip "b" after the first removal.
TEST_F(ManagerEventTest, RemovalsDuringARaiseNeverMakeAnotherListenerMissIt) {
  auto* remover = world->CreateNode("remover")->AddComponent<SelfRemover>();
  remover->log = &calls;
  Listener* gone = MakeListener("gone");
  ManagerEvent::RegEvent(EventCMD::EVENT_DAMAGE, EventCallback::Of(remover, &SelfRemover::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_DAMAGE, EventCallback::Of(MakeListener("b"), &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_DAMAGE, [this, gone](const EventArg&) {
    calls.push_back("destroys");
    world->DestroyImmediate(&gone->GetNode());
  });
  ManagerEvent::RegEvent(EventCMD::EVENT_DAMAGE, EventCallback::Of(gone, &Listener::OnEvent));
  ManagerEvent::RegEvent(EventCMD::EVENT_DAMAGE, EventCallback::Of(MakeListener("c"), &Listener::OnEvent));
  ManagerEvent::RaiseEvent(EventCMD::EVENT_DAMAGE);
  EXPECT_EQ(calls, (std::vector<std::string>{"removes itself", "b", "destroys", "c"}));
  // Five were registered; the self-removed entry and the one with the destroyed owner are gone,
  // which leaves "b", the lambda and "c".
  EXPECT_EQ(ManagerEvent::ListEvent().size(), 3u);
  calls.clear();
  ManagerEvent::RaiseEvent(EventCMD::EVENT_DAMAGE);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "destroys", "c"}));
}

TEST_F(ManagerEventTest, ListenersAddedByListenersAddedDuringARaiseAreCalledInOrder) {
  ManagerEvent::RegEvent(EventCMD::EVENT_ATTACK, [this](const EventArg&) {
    calls.push_back("first");
    ManagerEvent::RegEvent(EventCMD::EVENT_ATTACK, [this](const EventArg&) {
      calls.push_back("second");
      // Enough registrations that a growing list would have to move what is running now.
      for (int i = 0; i < 64; ++i) ManagerEvent::RegEvent(EventCMD::EVENT_STOP, [] {});
      ManagerEvent::RegEvent(EventCMD::EVENT_ATTACK, [this](const EventArg&) { calls.push_back("third"); });
      calls.push_back("second done");
    });
  });
  Listener* late = MakeListener("late core");
  ManagerEvent::RegEventCore(EventCMD::EVENT_ATTACK, EventCallback::Of(late, &Listener::OnEvent));
  ManagerEvent::RaiseEvent(EventCMD::EVENT_ATTACK);
  // "second done" before "third" shows that registering does not call the new listener on the
  // spot. The permanent listener still comes last, after scene listeners that were added later
  // than it was.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second done", "third", "late core"}));
  // Three EVENT_ATTACK lambdas and 64 EVENT_STOP ones make 67; the permanent listener is not
  // counted in this list.
  EXPECT_EQ(ManagerEvent::ListEvent().size(), 67u);
}

}  // namespace
