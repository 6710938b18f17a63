#pragma once
// The files a run writes (its touch log, its screenshot), looked at before the run starts: a run of
// minutes is not lost to a path that was wrong from the start, a pipe or a device never takes an output
// (a pipe would hold the run until something reads it), and no output replaces a file the run reads
// (the preference store, the log it replays, the asset files, the player's data folder when the store is
// the default one there).
//
// A file that cannot be told apart before it is written (a read-only file that opens for writing) is
// still reported by its writer when the write fails.

#include <filesystem>
#include <string>

#include "app/launcher/CommandLine.h"

// Why the run cannot write what `line` asks for, in words for one line; empty when it can. `assets` is
// the asset folder the run reads; `playerData` the folder of the default preference store when the run
// uses it (no --prefs, no --replay), else empty.
std::string WhyOutputsCannotBeWritten(const CommandLine& line, const std::filesystem::path& assets,
                                      const std::filesystem::path& playerData);
