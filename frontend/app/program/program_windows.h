// program_windows.h - the windows behind the main window's buttons, as the program opens them.
#pragma once

#include <string>

#include "app/step_windows.h"
#include "platform/file_dialog.h"

namespace morv::app {

// The table of the program's step and result windows. `installFolder` is the program's folder
// (ending in '/'), where "Sample Data" of the input motion finds its wave file; `files` answers
// the file dialogs of the windows that take one (Qt's own when null).
StepWindows ProgramWindows(const std::string& installFolder, platform::FileDialog* files = nullptr);

}  // namespace morv::app
