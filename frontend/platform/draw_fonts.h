// draw_fonts.h - fonts of the drawing surfaces: a face the designs name at a size in points,
// drawn with the installed IPA font that stands for it (FontFamilyFor of windows.h), and the
// installed fonts' text metrics in twips.
//
// Unlike the windows' DesignFont, sized in screen pixels, a figure's font is sized in points,
// so that it keeps its size on every device it is drawn on (screen, printer, PDF).
#pragma once

#include <QFont>

#include <string>
#include <string_view>

#include "platform/draw_surface.h"

namespace morv::platform {

// The font of a face at a size in points.
QFont FontFor(std::string_view face, double points);

// Metrics of the installed fonts, in twips (needs a running QGuiApplication).
class FontTextMetrics : public TextMetrics {
public:
    double widthTwips(std::string_view s, const std::string& face, double points) const override;
    double heightTwips(std::string_view s, const std::string& face, double points) const override;
};

}  // namespace morv::platform
