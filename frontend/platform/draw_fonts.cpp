// draw_fonts.cpp - face names to installed fonts, and font metrics in twips.
#include "platform/draw_fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <array>
#include <utility>

namespace morv::platform {

namespace {

struct FaceMap {
    std::string_view face;
    const char* family;
};

// Full-width and half-width spellings of the faces the designs use.
constexpr std::array<FaceMap, 12> kFaces{{
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"}, {"ＭＳ ＵＩ Ｇｏｔｈｉｃ", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},   {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},       {"MS Mincho", "IPAMincho"},     {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},     {"ｺﾞｼｯｸ", "IPAGothic"},       {"明朝", "IPAMincho"},
}};

constexpr const char* kFallback = "IPAPGothic";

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

QString InstalledFamily(std::string_view face) {
    for (const FaceMap& m : kFaces)
        if (m.face == face) return QString::fromLatin1(m.family);
    const QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
    if (!name.isEmpty() && QFontDatabase::families().contains(name)) return name;
    return QString::fromLatin1(kFallback);
}

QFont FontFor(std::string_view face, double points) {
    QFont font(InstalledFamily(face));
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
