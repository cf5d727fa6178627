// desktop_locale.h - a desktop's locale for the length of a test. The program runs under the
// locale its desktop sets (Qt takes it from LANG when it starts); a test that sets it checks that
// it was there, so that a machine without the locale cannot pass the test by running it under C.
#pragma once

#include <clocale>
#include <string>

namespace morv::testing {

// Locales with a decimal point, a decimal comma and a dotless i, and the Japanese desktop.
inline constexpr const char* kDesktopLocales[] = {"C", "de_DE.UTF-8", "tr_TR.UTF-8", "ja_JP.UTF-8"};

// Sets the process's locale (every category) and puts the one before back when it ends.
class DesktopLocale {
public:
    explicit DesktopLocale(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~DesktopLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

    // Whether the locale exists on this machine (scripts/install-deps generates the ones above).
    bool set() const { return set_; }

private:
    std::string before_;
    bool set_ = false;
};

}  // namespace morv::testing
