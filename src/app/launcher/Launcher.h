#pragma once
// Runs the game as the command line asks: validation, a headless run of frames, or play in a window.

#include "app/launcher/CommandLine.h"

// Returns the process's exit code: 0 when the run went as asked, 1 when it failed, 3 when a replay
// ended in another scene hash than its recording.
int RunGame(const CommandLine& line);

// The build touch logs are recorded with: the game's version, and the commit it was built from
// ("unknown" outside a git checkout, "-dirty" after it when the tracked files had changes).
const char* BuildVersion();
const char* BuildCommit();
