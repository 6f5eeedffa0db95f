// The signal handlers only raise a flag; the frame loop asks the world to quit when it sees it.
#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace vexa {
namespace {

std::atomic<bool> received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void OnSignal(int) { received.store(true); }

}  // namespace

void InstallQuitSignals() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // One signal asks for the quit path; should that hang, the next one ends the process.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalReceived() { return received.load(); }

}  // namespace vexa
