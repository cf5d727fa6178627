// version_text.cpp - the version label.
#include "app/version_text.h"

#include "text/format_pattern.h"

namespace morv::app {

std::string TwoDigitMinor(int minor) { return text::FormatFit(minor, "00"); }

std::string VersionText(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + TwoDigitMinor(minor) + " [Rev." + std::to_string(revision) + "]";
}

}  // namespace morv::app
