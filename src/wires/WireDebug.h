#pragma once
// A developer's way to try a repair before anything in the level breaks fences: the launcher calls it
// on a key in a window, or at a frame given on the command line in headless runs.

namespace Main::Scripts::GamePlay::WireSystem {

class WireArea;

namespace WireDebug {

// Hits the first whole segment of the wire manager's list until it breaks, and names it in the log.
// Returns it, or none when there is no manager or every segment is broken already.
WireArea* BreakFirstWholeSegment();

}  // namespace WireDebug
}  // namespace Main::Scripts::GamePlay::WireSystem
