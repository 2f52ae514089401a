#pragma once

namespace app {

// The platform-service controllers of the run (analytics, reminders, the reminders' picture),
// made once, beside the bridge, and kept across scene changes.
void AddServiceControllers();

}  // namespace app
