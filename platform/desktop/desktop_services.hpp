#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Installs the desktop's analytics sinks, remote values and reminders for the data folder.
// `remoteSource` names the remote values (a file, a file:// or an http(s) address; empty for
// none). With `startCompanion` the reminders' companion program is started when reminders wait.
void InstallDesktopServices(const std::filesystem::path& dataFolder, const std::string& remoteSource, bool startCompanion);
// Takes them away again (the end of a run, tests).
void UninstallDesktopServices();

}  // namespace platform
