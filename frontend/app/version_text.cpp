// version_text.cpp - the version label.
#include "app/version_text.h"

#include <cstdlib>

namespace morv::app {

// Pads the digits of the absolute value to at least two, then puts back the sign: -5 gives "-05",
// and 123 stays "123".
std::string TwoDigitMinor(int minor) {
    std::string digits = std::to_string(std::abs(minor));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return minor < 0 ? "-" + digits : digits;
}

std::string VersionText(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + TwoDigitMinor(minor) + " [Rev." + std::to_string(revision) + "]";
}

}  // namespace morv::app
