// version_text.h - the version label of the splash window.
#pragma once

#include <string>

namespace morv::app {

// The minor version as two digits: 0 gives "00", 5 gives "05", 12 gives "12".
std::string TwoDigitMinor(int minor);

// "Version " major "." two-digit minor " [Rev." revision "]": version 3, minor 0, revision 2
// reads "Version 3.00 [Rev.2]".
std::string VersionText(int major, int minor, int revision);

}  // namespace morv::app
