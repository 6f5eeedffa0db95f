// How the app drives the SDK. The engine-side adapter calls, all on the main thread:
//
//   NorvoApp::Attach(host);                                   once, before anything else
//   NorvoApp::RunLoadPhase(NLoadPhase::BeforeSplash);         before the splash scene
//   NorvoApp::RunLoadPhase(NLoadPhase::BeforeFirstScene);     before the first scene loads
//   NorvoApp::RunLoadPhase(NLoadPhase::AfterFirstScene);      after the first scene has loaded
//   NorvoApp::Frame();                                        once per frame
//   NorvoApp::Pause(true/false); NorvoApp::Focus(false/true); on the app's pause and focus events
//   NorvoApp::Quit();                                         on the quit path (bounded runs too)
//   NorvoApp::Shutdown();                                     after Quit, before the host goes away
#pragma once

#include "norvo/NorvoHost.h"

namespace norvo {

enum class NLoadPhase { BeforeSplash, BeforeFirstScene, AfterFirstScene };

class NorvoApp {
 public:
  /// The host stays attached until Shutdown and must outlive it.
  static void Attach(NorvoHost& host);
  /// Runs the SDK's start-up hooks of that phase: BeforeSplash remembers the data folder and
  /// reads the device facts; BeforeFirstScene starts the initialisation sequence;
  /// AfterFirstScene starts the main-thread queue and the action scheduler.
  static void RunLoadPhase(NLoadPhase phase);
  /// One SDK frame: the scheduler looks at one action, one main-thread action runs, the SDK's
  /// sequences step.
  static void Frame();
  /// Paused: game stop (the data file is written). Resumed: game continue.
  static void Pause(bool paused);
  /// Focus lost: game stop. Regained: game continue.
  static void Focus(bool focused);
  /// Game stop unless already stopped (so pause-then-quit stops once), then waits a bounded time
  /// (setting norvo.quitJoinMs, default 2000) for threads started at game stop.
  static void Quit();
  /// Stops the SDK's workers and forgets all of its process state; the host is detached. A new
  /// Attach starts over (tests run one SDK life per case).
  static void Shutdown();
};

}  // namespace norvo
