// draw_fonts.h - the font faces the designs name, drawn with the installed IPA fonts.
//
// "ＭＳ Ｐゴシック" (and its other spellings) is drawn with IPAPGothic, "ＭＳ ゴシック" with
// IPAGothic, "ＭＳ 明朝" with IPAMincho, "ＭＳ Ｐ明朝" with IPAPMincho. Any other face name that
// is installed is used as it stands; the rest fall back to IPAPGothic.
#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "platform/draw_surface.h"

namespace morv::platform {

QString InstalledFamily(std::string_view face);

// The font of a face at a size in points.
QFont FontFor(std::string_view face, double points);

// Metrics of the installed fonts, in twips (needs a running QGuiApplication).
class FontTextMetrics : public TextMetrics {
public:
    double widthTwips(std::string_view s, const std::string& face, double points) const override;
    double heightTwips(std::string_view s, const std::string& face, double points) const override;
};

}  // namespace morv::platform
