#pragma once

namespace platform {

// SIGTERM, SIGHUP and SIGINT end a run the way closing the window does: the frame loop stops,
// the app saves as it does at every end, and the process exits with 128 + the signal's number.
// The handler only notes the signal; the loops look at it between frames.
void InstallTerminationHandlers();
// The signal that asked the run to end, or 0.
int TerminationSignal();
// Forgets a noted signal (tests).
void ClearTerminationSignal();

}  // namespace platform
