// draw_picture_box.h - a picture box: a widget that shows a kept drawing.
//
// What is drawn on surface() stays until clear(), and the widget shows it whenever it is
// painted, as a picture box with a persistent drawing does. Units default to twips, 15 to a
// pixel as in every window's layout; a user scale (setUnits) lays the figure's own coordinates over the box.
// Growing the box keeps the drawing at its place. On a scaled screen the drawing is kept at the
// screen's device pixel ratio (ImageSurface), positions still in the box's own pixels.
#pragma once

#include <QWidget>

#include <memory>

#include "platform/draw_painter.h"

namespace morv::platform {

class DrawPictureBox : public QWidget {
    Q_OBJECT
public:
    explicit DrawPictureBox(QWidget* parent = nullptr, FigureUnits units = FigureUnits::twips());
    ~DrawPictureBox() override;

    // The surface to draw on; the box repaints at the next turn of the event loop.
    ImageSurface& surface();
    void clear();
    void setBackground(Rgb c);
    void setUnits(const FigureUnits& units);
    // Width and height of the box in its figure units.
    double scaleWidth() { return surface().extentWidth(); }
    double scaleHeight() { return surface().extentHeight(); }
    // The drawing as it stands.
    const QImage& image() { return surface().image(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncSize();

    std::unique_ptr<ImageSurface> surface_;
};

}  // namespace morv::platform
