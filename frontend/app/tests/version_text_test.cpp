// The splash's version label.
#include "app/version_text.h"

#include <gtest/gtest.h>

namespace morv::app {
namespace {

TEST(VersionText, MinorVersionAlwaysHasTwoDigits) {
    struct Case {
        int major, minor, revision;
        const char* text;
    };
    // Minor 0 and 5 print as "00" and "05" while 12 stays as it is; major and revision are not
    // padded, so 10 and 345 print whole.
    for (const Case& c : {Case{3, 0, 2, "Version 3.00 [Rev.2]"}, Case{3, 5, 0, "Version 3.05 [Rev.0]"},
                          Case{2, 1, 0, "Version 2.01 [Rev.0]"}, Case{10, 12, 345, "Version 10.12 [Rev.345]"}})
        EXPECT_EQ(VersionText(c.major, c.minor, c.revision), c.text);
}

}  // namespace
}  // namespace morv::app
