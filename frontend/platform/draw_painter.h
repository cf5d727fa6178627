// draw_painter.h - the drawing surface on screen and on paper, through QPainter.
//
//   PainterSurface  draws with a painter that is already active (a widget's paint event)
//   ImageSurface    a kept image, as a picture box keeps its drawing until it is cleared
//   PaperSurface    a QPrinter or QPdfWriter, with its own paper size and orientation per page
//   PdfFile         a PDF file written whole or not at all, for PDF export and print to file
//
// Figure units map onto the device by its resolution (twips, millimetres) or by a user scale
// laid over the whole device area; on paper the device area is the whole sheet, so page
// coordinates run from the paper's top-left corner (a printer keeps its driver's margins, and
// what falls into them is the printer's business: printer.h).
#pragma once

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_surface.h"

class QPagedPaintDevice;
class QPdfWriter;

namespace morv::platform {

class PainterSurface : public DrawSurface {
public:
    // The painter must be active on its device and outlive the surface.
    PainterSurface(QPainter& painter, FigureUnits units);

    double textWidth(std::string_view s) const override;
    double textHeight(std::string_view s) const override;

    // Device pixels per figure unit.
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    const FigureUnits& units() const { return units_; }

protected:
    PainterSurface(FigureUnits units);  // for subclasses that own their painter
    // The painter to draw with, opened on demand; the device to measure text on.
    virtual QPainter& painter();
    virtual const QPaintDevice* measureDevice() const;
    // Recomputes the mapping from the device's resolution and size; `painted`: its size in the
    // painter's units, where the device's own would not give it exactly.
    void mapOnto(const QPaintDevice& device);
    void mapOnto(const QPaintDevice& device, QSizeF painted);
    void setUnitsOnly(const FigureUnits& units) { units_ = units; }
    // Draws every colour (pen, fill, text) as the grey of its lightness, as a printer set to
    // grey scale prints it.
    void setGreyScale(bool on) { grey_ = on; }

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    void drawFill(double x1, double y1, double x2, double y2) override;
    void drawText(double x, double y, std::string_view s) override;
    void drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) override;

private:
    QPointF toDevice(double x, double y) const { return {(x - ox_) * sx_, (y - oy_) * sy_}; }
    void applyPen(QPainter& p) const;
    QColor colorOf(Rgb c) const;

    QPainter* external_ = nullptr;
    bool grey_ = false;
    FigureUnits units_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
};

// A kept image: what is drawn stays until clear(). Resolution defaults to 96 dots per inch
// (15 twips per pixel).
//
// Sizes and positions are in pixels of the window (logical pixels). On a scaled screen the
// image holds `pixelRatio` device pixels to each of them (QImage's device pixel ratio), so that
// the screen shows the figure drawn at its own density, not a stretched one: a figure stands
// where it stands at a ratio of 1, its thinnest line one window pixel wide, only sharper.
class ImageSurface : public PainterSurface {
public:
    ImageSurface(int widthPx, int heightPx, FigureUnits units, Rgb background = MakeRgb(255, 255, 255),
                 double dpi = 96.0, double pixelRatio = 1.0);
    ~ImageSurface() override;

    // Fills the whole image with the background colour; the current position goes to 0, 0.
    void clear();
    void setBackground(Rgb c) { background_ = c; }
    // A new mapping of figure units onto the image (what is drawn stays).
    void setUnits(const FigureUnits& units);
    // A new image size in window pixels, at a device pixel ratio (0 keeps the ratio in force);
    // the drawing so far stays at its place, new area is background. False when an image of
    // that size cannot be had (too large for memory): the image stays as it was, and the next
    // size is tried afresh.
    bool resize(int widthPx, int heightPx, double pixelRatio = 0);
    // Width and height of the whole image in figure units.
    double extentWidth() const { return size_.width() / scaleX(); }
    double extentHeight() const { return size_.height() / scaleY(); }
    // The image as drawn so far, at its device pixel ratio.
    const QImage& image();

protected:
    QPainter& painter() override;
    const QPaintDevice* measureDevice() const override { return &image_; }

private:
    // Every image of the surface is made in this format at this resolution, never copied from
    // the image before it.
    static constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    QImage image_;
    QSize size_;  // in window pixels
    Rgb background_;
    int dotsPerMetre_;
    std::unique_ptr<QPainter> painter_;
};

// Paper size and orientation of one page: the paper by its Windows paper-size code
// (8 = A3, 9 = A4, 11 = A5, 1 = Letter, ...).
struct PaperSetup {
    int paperCode = 9;
    bool landscape = false;
    bool operator==(const PaperSetup&) const = default;
};

// Width and height of the paper in twips, turned for landscape (A4 portrait 210 x 297 mm,
// 11905.5 x 16837.8 twips).
// An unknown code is taken as A4.
void PaperSizeTwips(const PaperSetup& setup, double& widthTwips, double& heightTwips);

// A PDF file written whole or not at all: the pages go through a QPdfWriter into a temporary
// file beside the target (text::AtomicFileWriter), which replaces the target only once every
// byte of the document is on disk. A write that the disk takes only in part (a disk that fills
// in the middle of the document) fails the file, as a write that is refused at once does.
// Without a successful commit (a write that failed, or the file destroyed first) the temporary
// file goes and an earlier file of the name stays exactly as it was. Reasons name the file and
// say what lies under its name ("以前の x.pdf はそのまま残っています").
class PdfFile {
public:
    explicit PdfFile(std::filesystem::path file);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Creates the temporary file and the writer on it; false with the reason when it cannot be
    // created.
    bool open(std::string* error = nullptr);
    // The writer to paint on, once open.
    QPdfWriter& writer() { return *writer_; }
    // Once the painter on the writer has ended: renames the document over the target; false with
    // the reason when a byte of it could not be written.
    bool commit(std::string* error = nullptr);

private:
    class Device;  // the temporary file as the writer's device

    std::filesystem::path path_;
    std::unique_ptr<Device> file_;
    std::unique_ptr<QPdfWriter> writer_;
};

// The pages of a document of `count` pages that a print goes over, numbered from 1: on a printer
// given a page range (the print dialog's "pages from … to …"), those of the range; else every
// page.
std::vector<int> PagesToPrint(const QPagedPaintDevice& device, int count);

class PaperSurface : public PainterSurface {
public:
    // device: a QPrinter or a QPdfWriter; it must outlive the surface. A printer that prints
    // into a PDF file (the print dialog's "print to file") has its document written through a
    // PdfFile at that file name, so that a file that cannot be written whole (a full disk)
    // leaves no part of a document and an earlier file of the name as it was.
    PaperSurface(QPagedPaintDevice& device, FigureUnits units);
    ~PaperSurface() override;

    // Opens the document with the first page's paper; false when the device cannot be opened
    // (an unwritable file, a printer that refuses the job, no printer at all: Qt's printer with
    // neither a printer nor a file), when a printer's queue will not take a job (it rejects jobs,
    // or is gone), or when the printer has not the paper (A3 on an office printer).
    bool begin(const PaperSetup& first);
    // Ends the current page and opens the next one with its own paper; false on a device error
    // or a paper the printer has not.
    bool newPage(const PaperSetup& next);
    // Ends the document; false when the device reports an error, a page failed, the printer's
    // queue did not take the job, or the printer's PDF file could not be written whole. A PDF
    // printer's file is not written when a page failed or the surface is destroyed before end().
    bool end();
    bool active() const { return painter_ && painter_->isActive(); }
    // Why begin(), newPage() or end() failed, for the message that tells it: the printer by its
    // name ("プリンタ X が印刷を受け付けません", "プリンタ X は A3 の用紙に印刷できません"), or
    // the printer's PDF file and what lies under its name now ("ファイルに書き込めません: …"
    // and "以前の x.pdf はそのまま残っています").
    const std::string& error() const { return error_; }

protected:
    QPainter& painter() override;
    const QPaintDevice* measureDevice() const override;

private:
    bool setLayout(const PaperSetup& setup);

    QPagedPaintDevice& device_;
    std::unique_ptr<PdfFile> pdf_;        // the file of a printer that prints into a PDF file
    QPagedPaintDevice* target_ = nullptr;  // what is drawn on: device_, or the writer of pdf_
    std::unique_ptr<QPainter> painter_;
    bool pageFailed_ = false;
    std::string error_;
};

}  // namespace morv::platform
