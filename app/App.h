// Runs the game: registers components, loads the first scene, runs the frame loop, quits.
#pragma once

#include "app/AppOptions.h"

namespace vexa {

enum ExitCode : int { kExitDone = 0, kExitFailure = 1, kExitBadInput = 2 };

/// The whole run of the executable; returns the exit code.
int RunApp(const AppOptions& options);

}  // namespace vexa
