#pragma once
// Runs the game as the command line asks: validation, a headless run of frames, or play in a window.

#include "app/launcher/CommandLine.h"

// Returns the process's exit code.
int RunGame(const CommandLine& line);

// The version touch logs are recorded with and replays expect.
const char* BuildVersion();
