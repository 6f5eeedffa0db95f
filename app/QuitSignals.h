// SIGINT and SIGTERM end the run through the quit path (the SDK saves its queue, the game its
// state), in a window and headless alike.
#pragma once

namespace vexa {

/// Replaces the default handlers; a second signal of the same kind ends the process at once.
void InstallQuitSignals();
/// True once SIGINT or SIGTERM has arrived. Any thread.
bool QuitSignalReceived();

}  // namespace vexa
