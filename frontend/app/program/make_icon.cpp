// make_icon.cpp - draws the program's icon at build time: a column of soil layers over the
// bedrock, grass on the ground surface, and the trace of a seismic wave rising through the
// column whose swing grows towards the surface, as the ground amplifies the motion.
//
// Usage: make_icon FOLDER SIZE...  writes FOLDER/io_morventa_SIZE.png for every SIZE (pixels).
// The drawing is made on a grid of 64 units scaled to the size, so every size shows the same
// picture; the small sizes keep only what stays legible (the outline and the wave's halo).
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

QImage DrawIcon(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / 64.0, pixels / 64.0);

    // The column: from the ground surface (y 6) down to the bedrock's lower edge (y 58).
    const QRectF column(9, 6, 46, 52);
    QPainterPath outline;
    outline.addRoundedRect(column, 5, 5);
    p.save();
    p.setClipPath(outline);
    struct Band {
        double top, bottom;
        QColor colour;
    };
    const Band bands[] = {
        {6, 11, QColor(0x4f, 0xa0, 0x3c)},   // grass on the ground surface
        {11, 23, QColor(0xe9, 0xc9, 0x74)},  // loose sand
        {23, 33, QColor(0xa8, 0x6e, 0x3a)},  // clay
        {33, 44, QColor(0xd2, 0xa8, 0x62)},  // dense sand
        {44, 58, QColor(0x56, 0x5c, 0x6e)},  // bedrock
    };
    for (const Band& b : bands) p.fillRect(QRectF(column.left(), b.top, column.width(), b.bottom - b.top), b.colour);
    if (pixels >= 32) {
        // grains in the sands and joints in the rock, where the size leaves room for them
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x9c, 0x7a, 0x3c));
        for (int k = 0; k < 7; ++k) p.drawEllipse(QPointF(13 + 6.1 * k, 16 + (k % 2) * 3.5), 0.9, 0.9);
        for (int k = 0; k < 7; ++k) p.drawEllipse(QPointF(15 + 6.1 * k, 37 + (k % 2) * 3.0), 0.9, 0.9);
        p.setPen(QPen(QColor(0x3c, 0x40, 0x4e), 0.8));
        for (int k = 0; k < 6; ++k) p.drawLine(QPointF(8 + 9 * k, 58), QPointF(16 + 9 * k, 46));
    }
    p.restore();
    // the boundaries between the layers
    p.setPen(QPen(QColor(0x3a, 0x2a, 0x1a, 150), pixels >= 32 ? 0.8 : 1.2));
    for (double y : {23.0, 33.0, 44.0}) p.drawLine(QPointF(column.left(), y), QPointF(column.right(), y));
    p.setPen(QPen(QColor(0x26, 0x22, 0x1e), pixels >= 32 ? 1.6 : 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // The wave: up from the bedrock to the surface, its swing growing upwards.
    QPainterPath wave;
    const double bottom = 56, top = 8;
    for (int k = 0; k <= 96; ++k) {
        const double y = bottom - (bottom - top) * k / 96.0;
        const double rise = (bottom - y) / (bottom - top);  // 0 at the base, 1 at the surface
        const double swing = 3.0 + 10.0 * rise * rise;
        const double x = 32 + swing * std::sin(2 * std::numbers::pi * 2.25 * rise);
        if (k == 0) wave.moveTo(x, y);
        else wave.lineTo(x, y);
    }
    // at the small sizes a broader trace with a narrower halo, so that it stays red
    const double width = pixels >= 32 ? 3.0 : 6.0;
    const double halo = pixels >= 32 ? 2.4 : 1.2;
    p.setPen(QPen(QColor(255, 255, 255, 230), width + halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
    p.setPen(QPen(QColor(0xd0, 0x1e, 0x1e), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 1;
    }
    for (int k = 2; k < argc; ++k) {
        const int pixels = std::atoi(argv[k]);
        if (pixels < 8 || pixels > 1024) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[k]);
            return 2;
        }
        const QString file = folder.filePath(QStringLiteral("io_morventa_%1.png").arg(pixels));
        if (!DrawIcon(pixels).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
