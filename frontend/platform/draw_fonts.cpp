// draw_fonts.cpp - fonts in points for the drawing surfaces, and font metrics in twips.
#include "platform/draw_fonts.h"

#include <QFontMetricsF>
#include <QImage>

#include "platform/windows.h"

namespace morv::platform {

namespace {

// A device of 1440 dots per inch: one device pixel is one twip.
const QImage& TwipsDevice() {
    static const QImage image = [] {
        QImage im(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = static_cast<int>(1440.0 / 0.0254 + 0.5);
        im.setDotsPerMeterX(dotsPerMetre);
        im.setDotsPerMeterY(dotsPerMetre);
        return im;
    }();
    return image;
}

}  // namespace

QFont FontFor(std::string_view face, double points) {
    QFont font(FontFamilyFor(face));
    font.setPointSizeF(points > 0 ? points : 0.1);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

double FontTextMetrics::widthTwips(std::string_view s, const std::string& face, double points) const {
    QFontMetricsF fm(FontFor(face, points), &TwipsDevice());
    return fm.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

double FontTextMetrics::heightTwips(std::string_view, const std::string& face, double points) const {
    QFontMetricsF fm(FontFor(face, points), &TwipsDevice());
    return fm.height();
}

}  // namespace morv::platform
