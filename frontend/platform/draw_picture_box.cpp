// draw_picture_box.cpp - the picture box widget over a kept image.
#include "platform/draw_picture_box.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "platform/windows.h"

namespace morv::platform {

DrawPictureBox::DrawPictureBox(QWidget* parent, FigureUnits units) : QWidget(parent) {
    // 15 twips to a pixel, as every window's layout, whatever the screen's resolution.
    const double dpi = 1440.0 / kTwipsPerPixel;
    surface_ = std::make_unique<ImageSurface>(std::max(width(), 1), std::max(height(), 1), units,
                                              MakeRgb(255, 255, 255), dpi, devicePixelRatioF());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawPictureBox::~DrawPictureBox() = default;

// The kept image at the box's size and at the device pixel ratio of the screen it is shown on.
void DrawPictureBox::syncSize() { surface_->resize(width(), height(), devicePixelRatioF()); }

ImageSurface& DrawPictureBox::surface() {
    syncSize();  // a box not yet shown has had no resize event
    update();
    return *surface_;
}

void DrawPictureBox::clear() {
    surface_->clear();
    update();
}

void DrawPictureBox::setBackground(Rgb c) { surface_->setBackground(c); }

void DrawPictureBox::setUnits(const FigureUnits& units) { surface_->setUnits(units); }

void DrawPictureBox::paintEvent(QPaintEvent*) {
    syncSize();
    QPainter p(this);
    p.drawImage(0, 0, surface_->image());  // at its device pixel ratio: one pixel to a pixel
}

void DrawPictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncSize();
}

}  // namespace morv::platform
