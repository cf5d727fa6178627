// draw_painter.cpp - QPainter surfaces: a widget's painter, a kept image, paper and PDF.
#include "platform/draw_painter.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainterPath>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPolygonF>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/draw_fonts.h"
#include "platform/printer.h"
#include "text/text_file.h"

namespace morv::platform {

namespace {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QPageSize PageSizeOf(int paperCode) {
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom) id = QPageSize::A4;
    return QPageSize(id);
}

// No picture of the program comes near this; a larger image is not even tried, so that a size
// gone wrong can never take the machine's memory.
constexpr qint64 kLargestImageBytes = qint64(1) << 30;

// A blank image in the surfaces' one format, or a null image when it is too large to be had.
QImage NewImage(int widthPx, int heightPx, QImage::Format format) {
    // Four bytes a pixel; the product is bounded by division, as two absurd sides overflow it.
    if (widthPx > 0 && heightPx > kLargestImageBytes / 4 / widthPx) return {};
    return QImage(widthPx, heightPx, format);
}

// Device coordinates are carried within a band around the device: the device and as much again
// as its longer side beyond each of its edges. Whatever lies beyond is never seen, and a
// coordinate far out of it is more than a device can take: the PDF writer prints numbers beyond
// the 32-bit range as garbage that no reader opens, and the raster engine computes in fixed
// point. A line keeps the part of it that lies in the band, exactly where it lay.
struct DeviceBand {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(const QPointF& p) const {
        return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    }
    // The point moved onto the band's edge where it lies beyond it.
    QPointF held(const QPointF& p) const {
        return QPointF(std::clamp(p.x(), left, right), std::clamp(p.y(), top, bottom));
    }
};

// The size of a device in the painter's units: an image or pixmap of a scaled screen is painted
// in window pixels, each `devicePixelRatio` of its own pixels wide; a widget gives its size in
// window pixels, paper in dots.
QSizeF PaintedSize(const QPaintDevice& device) {
    const int type = device.devType();
    const double ratio = type == QInternal::Image || type == QInternal::Pixmap ? device.devicePixelRatio() : 1.0;
    return {device.width() / ratio, device.height() / ratio};
}

DeviceBand BandOf(const QPaintDevice* device) {
    const QSizeF size = device ? PaintedSize(*device) : QSizeF();
    const double w = size.width(), h = size.height();
    const double margin = std::max({w, h, 1.0});
    return {-margin, -margin, w + margin, h + margin};
}

// The figures reach a surface with finite coordinates only (DrawSurface's drawing calls leave
// out the others); a point cut on the band's edge is checked as computed.
bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

enum : int { kLeftOf = 1, kRightOf = 2, kAbove = 4, kBelow = 8 };

int OutCode(const DeviceBand& band, const QPointF& p) {
    return (p.x() < band.left ? kLeftOf : 0) | (p.x() > band.right ? kRightOf : 0) | (p.y() < band.top ? kAbove : 0) |
           (p.y() > band.bottom ? kBelow : 0);
}

// The point of the line through p and q at x = e (or y = e), reckoned from whichever of the two
// lies nearer to it: a line from a point far out keeps the precision of its nearer end.
QPointF AtX(const QPointF& p, const QPointF& q, double e) {
    const QPointF& base = std::fabs(p.x() - e) <= std::fabs(q.x() - e) ? p : q;
    return {e, base.y() + (e - base.x()) * ((q.y() - p.y()) / (q.x() - p.x()))};
}
QPointF AtY(const QPointF& p, const QPointF& q, double e) {
    const QPointF& base = std::fabs(p.y() - e) <= std::fabs(q.y() - e) ? p : q;
    return {base.x() + (e - base.y()) * ((q.x() - p.x()) / (q.y() - p.y())), e};
}

// The part of the segment a-b that lies in the band, in place; false when none of it does
// (Cohen-Sutherland: an end outside is moved along the line onto the edge it lies beyond).
bool ClipToBand(const DeviceBand& band, QPointF& a, QPointF& b) {
    int ca = OutCode(band, a), cb = OutCode(band, b);
    // each end crosses at most two edges; rounding may leave a cut point a hair outside
    for (int moves = 0; moves < 4 && (ca | cb) != 0; ++moves) {
        if ((ca & cb) != 0) return false;
        const bool first = ca != 0;
        const int out = first ? ca : cb;
        const QPointF p = a, q = b;
        QPointF cut;
        if (out & kAbove) cut = AtY(p, q, band.top);
        else if (out & kBelow) cut = AtY(p, q, band.bottom);
        else if (out & kLeftOf) cut = AtX(p, q, band.left);
        else cut = AtX(p, q, band.right);
        if (!Finite(cut)) return false;
        (first ? a : b) = cut;
        (first ? ca : cb) = OutCode(band, cut);
    }
    if ((ca & cb) != 0) return false;
    a = band.held(a);
    b = band.held(b);
    return true;
}

// A rectangle's corners held in the band; false when the rectangle lies wholly outside the band.
bool HeldInBand(const DeviceBand& band, QPointF& a, QPointF& b) {
    if (std::max(a.x(), b.x()) < band.left || std::min(a.x(), b.x()) > band.right ||
        std::max(a.y(), b.y()) < band.top || std::min(a.y(), b.y()) > band.bottom)
        return false;
    a = band.held(a);
    b = band.held(b);
    return true;
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, FigureUnits units) : external_(&painter), units_(units) {
    if (painter.device()) mapOnto(*painter.device());
}

PainterSurface::PainterSurface(FigureUnits units) : units_(units) {}

QPainter& PainterSurface::painter() { return *external_; }

const QPaintDevice* PainterSurface::measureDevice() const { return external_ ? external_->device() : nullptr; }

void PainterSurface::mapOnto(const QPaintDevice& device) { mapOnto(device, PaintedSize(device)); }

void PainterSurface::mapOnto(const QPaintDevice& device, QSizeF painted) {
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    switch (units_.kind) {
        case FigureUnits::Kind::Twips:
            sx_ = dpiX / 1440.0, sy_ = dpiY / 1440.0, ox_ = 0, oy_ = 0;
            break;
        case FigureUnits::Kind::Millimetres:
            sx_ = dpiX / 25.4, sy_ = dpiY / 25.4, ox_ = 0, oy_ = 0;
            break;
        case FigureUnits::Kind::User:
            sx_ = units_.width != 0 ? painted.width() / units_.width : 1.0;
            sy_ = units_.height != 0 ? painted.height() / units_.height : 1.0;
            ox_ = units_.left, oy_ = units_.top;
            break;
    }
}

QColor PainterSurface::colorOf(Rgb c) const {
    if (!grey_) return ToQColor(c);
    const int g = qGray(RedOf(c), GreenOf(c), BlueOf(c));  // the weights of Qt's PDF grey scale
    return QColor(g, g, g);
}

void PainterSurface::applyPen(QPainter& p) const {
    double w = state_.penWidth;
    if (state_.penUnit == WidthUnit::Figure) w *= std::abs(sx_);
    // no pen wider than the band it draws in
    const DeviceBand band = BandOf(p.device());
    w = std::min(w, band.right - band.left);
    // 0 (and not a number): the device's thinnest line; on a scaled screen, as without scaling,
    // one window pixel, so that a figure's thin lines keep their weight at every ratio
    if (!(w > 0) && p.device()->devicePixelRatio() != 1) w = 1.0;
    QPen pen(colorOf(state_.penColor));
    pen.setWidthF(w > 0 ? w : 0.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (!ClipToBand(BandOf(p.device()), a, b)) return;
    applyPen(p);
    p.drawLine(a, b);
}

void PainterSurface::drawPolyline(std::span<const FigurePoint> points, std::span<const std::uint32_t> lifts) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    applyPen(p);
    const DeviceBand band = BandOf(p.device());
    QPolygonF device;
    device.reserve(static_cast<qsizetype>(points.size()));
    bool inBand = true;
    for (const FigurePoint& q : points) {
        device.append(toDevice(q.x, q.y));
        inBand = inBand && band.contains(device.back());
    }
    if (inBand && lifts.empty()) {
        p.drawPolyline(device);
        return;
    }
    // One path of several runs: one figure, its ink the union of the runs' ink. A piece that
    // leaves the band is cut at its edge and the pen lifted until the curve comes back.
    QPainterPath path;
    path.reserve(static_cast<int>(points.size()));
    std::size_t lift = 0;
    bool drawing = false;  // the path's current point is the end of the last piece drawn
    QPointF last;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (lift < lifts.size() && lifts[lift] == i) {
            ++lift;
            drawing = false;
            continue;
        }
        QPointF a = device[static_cast<qsizetype>(i - 1)], b = device[static_cast<qsizetype>(i)];
        if (!ClipToBand(band, a, b)) {
            drawing = false;
            continue;
        }
        if (!drawing || a != last) path.moveTo(a);
        path.lineTo(b);
        last = b;
        drawing = true;
    }
    p.drawPath(path);
}

void PainterSurface::drawRect(double x1, double y1, double x2, double y2) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (!HeldInBand(BandOf(p.device()), a, b)) return;
    applyPen(p);
    p.drawRect(QRectF(a, b).normalized());
}

void PainterSurface::drawFill(double x1, double y1, double x2, double y2) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (!HeldInBand(BandOf(p.device()), a, b)) return;
    p.fillRect(QRectF(a, b).normalized(), colorOf(state_.brushColor));
}

void PainterSurface::drawText(double x, double y, std::string_view s) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    // A text that starts beyond the band is not seen: no text of a figure is as long as the
    // band is wide beyond the device.
    const QPointF at = toDevice(x, y);
    if (!BandOf(p.device()).contains(at) || !std::isfinite(state_.fontSize) ||
        !std::isfinite(state_.textAngle))
        return;
    const QFont font = FontFor(state_.fontName, state_.fontSize);
    const QFontMetricsF fm(font, p.device());
    p.save();
    p.setFont(font);
    p.setPen(colorOf(state_.textColor));
    p.translate(at);
    if (state_.textAngle != 0) p.rotate(-state_.textAngle);
    p.drawText(QPointF(0, fm.ascent()), ToQString(s));
    p.restore();
}

double PainterSurface::textWidth(std::string_view s) const {
    const QPaintDevice* dev = measureDevice();
    if (!dev) return 0;
    const QFontMetricsF fm(FontFor(state_.fontName, state_.fontSize), dev);
    return fm.horizontalAdvance(ToQString(s)) / std::abs(sx_);
}

double PainterSurface::textHeight(std::string_view) const {
    const QPaintDevice* dev = measureDevice();
    if (!dev) return 0;
    const QFontMetricsF fm(FontFor(state_.fontName, state_.fontSize), dev);
    return fm.height() / std::abs(sy_);
}

// ---- ImageSurface ----

ImageSurface::ImageSurface(int widthPx, int heightPx, FigureUnits units, Rgb background, double dpi,
                           double pixelRatio)
    : PainterSurface(units),
      image_(NewImage(1, 1, kFormat)),
      size_(1, 1),
      background_(background),
      dotsPerMetre_(static_cast<int>(dpi / 0.0254 + 0.5)) {
    image_.setDotsPerMeterX(dotsPerMetre_);
    image_.setDotsPerMeterY(dotsPerMetre_);
    image_.fill(ToQColor(background_));
    resize(widthPx, heightPx, pixelRatio);  // too large: it stays one pixel
    mapOnto(image_, size_);
}

ImageSurface::~ImageSurface() = default;

QPainter& ImageSurface::painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing);
        painter_->setRenderHint(QPainter::TextAntialiasing);
    }
    return *painter_;
}

void ImageSurface::clear() {
    painter_.reset();
    image_.fill(ToQColor(background_));
    moveTo(0, 0);
}

void ImageSurface::setUnits(const FigureUnits& units) {
    setUnitsOnly(units);
    mapOnto(image_, size_);
}

bool ImageSurface::resize(int widthPx, int heightPx, double pixelRatio) {
    widthPx = std::max(widthPx, 1), heightPx = std::max(heightPx, 1);
    const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : image_.devicePixelRatio();
    if (QSize(widthPx, heightPx) == size_ && ratio == image_.devicePixelRatio()) return true;
    // every window pixel whole, the last one partly beyond the window where the ratio is not whole
    const double deviceWidth = std::ceil(widthPx * ratio), deviceHeight = std::ceil(heightPx * ratio);
    if (deviceWidth > INT_MAX || deviceHeight > INT_MAX) return false;
    QImage bigger = NewImage(static_cast<int>(deviceWidth), static_cast<int>(deviceHeight), kFormat);
    if (bigger.isNull()) return false;
    painter_.reset();
    bigger.setDevicePixelRatio(ratio);
    bigger.setDotsPerMeterX(dotsPerMetre_);
    bigger.setDotsPerMeterY(dotsPerMetre_);
    bigger.fill(ToQColor(background_));
    {
        QPainter p(&bigger);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(bigger);
    size_ = QSize(widthPx, heightPx);
    mapOnto(image_, size_);
    return true;
}

const QImage& ImageSurface::image() {
    painter_.reset();  // ends the painter so that everything drawn is in the image
    return image_;
}

// ---- paper ----

void PaperSizeTwips(const PaperSetup& setup, double& widthTwips, double& heightTwips) {
    const QSizeF mm = PageSizeOf(setup.paperCode).size(QPageSize::Millimeter);
    double w = mm.width() * 1440.0 / 25.4, h = mm.height() * 1440.0 / 25.4;
    if (setup.landscape) std::swap(w, h);
    widthTwips = w;
    heightTwips = h;
}

// ---- PdfFile ----

// The temporary file of a PDF as the device its writer writes into. Qt's own files take a write
// that the disk holds only in part (a disk that fills in the middle of a block) as the part
// written, with no error, and the PDF writer then drops the rest of the document in silence;
// here a write is whole or it fails, and the file with it.
class PdfFile::Device : public QIODevice {
public:
    explicit Device(std::filesystem::path path) : file_(std::move(path)) {
        if (file_.ok()) QIODevice::open(QIODevice::WriteOnly);
    }
    text::AtomicFileWriter& file() { return file_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        file_.write(std::string_view(data, static_cast<std::size_t>(len)));
        return file_.ok() ? len : -1;
    }

private:
    text::AtomicFileWriter file_;
};

PdfFile::PdfFile(std::filesystem::path file) : path_(std::move(file)) {}

// The writer goes before the file it writes into.
PdfFile::~PdfFile() { writer_.reset(); }

bool PdfFile::open(std::string* error) {
    file_ = std::make_unique<Device>(path_);
    if (!file_->isOpen()) {
        if (error) *error = text::FailedWriteText(file_->file().finish(), path_);
        return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    return true;
}

bool PdfFile::commit(std::string* error) {
    writer_.reset();
    if (!file_) return false;  // committed before
    const text::FileResult done = file_->file().commit();
    file_.reset();
    if (!done && error) *error = text::FailedWriteText(done, path_);
    return done.ok;
}

// ---- PaperSurface ----

std::vector<int> PagesToPrint(const QPagedPaintDevice& device, int count) {
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    const QPageRanges ranges =
        printer && printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges();
    std::vector<int> pages;
    for (int page = 1; page <= count; ++page)
        if (ranges.isEmpty() || ranges.contains(page)) pages.push_back(page);
    return pages;
}

PaperSurface::PaperSurface(QPagedPaintDevice& device, FigureUnits units)
    : PainterSurface(units), device_(device), target_(&device) {}

PaperSurface::~PaperSurface() {
    if (active()) painter_->end();
}

bool PaperSurface::setLayout(const PaperSetup& setup) {
    // A printer with a queue has its own margins: the page keeps them and spans the whole sheet.
    auto* printer = dynamic_cast<QPrinter*>(target_);
    if (printer && printer->outputFormat() == QPrinter::NativeFormat) {
        if (SetPrinterPaper(*printer, setup)) return true;
        error_ = PaperRefusal(*printer, setup);
        return false;
    }
    const QPageLayout layout(PageSizeOf(setup.paperCode),
                             setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    if (target_->setPageLayout(layout)) return true;
    error_ = "この用紙に印刷できません: " + PaperName(setup.paperCode);
    return false;
}

namespace {

// What a print that failed on a device is told as, the printer named where it has a name:
// "プリンタ X が印刷を受け付けません" and the like.
std::string PrintFailure(const QPagedPaintDevice& device, const char* named, const char* unnamed) {
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    const std::string name = printer ? printer->printerName().toStdString() : std::string();
    return name.empty() ? std::string(unnamed) : "プリンタ " + name + named;
}

}  // namespace

bool PaperSurface::begin(const PaperSetup& first) {
    error_.clear();
    pageFailed_ = false;
    setGreyScale(false);
    if (auto* printer = dynamic_cast<QPrinter*>(&device_)) {
        printer->setFullPage(true);
        if (!pdf_ && printer->outputFormat() == QPrinter::PdfFormat) {
            // Qt's printer with neither a printer nor a file: the system has no printer
            if (printer->outputFileName().isEmpty()) {
                error_ = "印刷できません: 使用できるプリンタがありません";
                return false;
            }
            // Printed into a file, the document is the printer's PDF written whole or not at all.
            auto pdf = std::make_unique<PdfFile>(std::filesystem::path(printer->outputFileName().toStdString()));
            if (!pdf->open(&error_)) return false;
            QPdfWriter& writer = pdf->writer();
            writer.setResolution(printer->resolution());
            writer.setPdfVersion(printer->pdfVersion());
            writer.setCreator(printer->creator());
            writer.setTitle(printer->docName());
            // the writer has no colour mode of its own: a grey-scale print is drawn in greys
            setGreyScale(printer->colorMode() == QPrinter::GrayScale);
            pdf_ = std::move(pdf);
            target_ = &writer;
        }
    }
    if (auto* printer = dynamic_cast<QPrinter*>(&device_)) {
        // a queue that will not take the job is told before anything is drawn
        error_ = QueueRefusal(*printer);
        if (!error_.empty()) return false;
    }
    if (!setLayout(first)) return false;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(target_)) {
        painter_.reset();
        error_ = PrintFailure(device_, " が印刷を受け付けません", "プリンタが印刷を受け付けません");
        return false;
    }
    painter_->setRenderHint(QPainter::Antialiasing);
    mapOnto(*target_);
    moveTo(0, 0);
    return true;
}

bool PaperSurface::newPage(const PaperSetup& next) {
    if (!active()) return false;
    if (!setLayout(next)) {
        pageFailed_ = true;
        return false;
    }
    if (!target_->newPage()) {
        pageFailed_ = true;
        error_ = PrintFailure(device_, " への印刷が途中で失敗しました", "印刷が途中で失敗しました");
        return false;
    }
    mapOnto(*target_);
    moveTo(0, 0);
    return true;
}

bool PaperSurface::end() {
    if (!painter_) return false;
    bool ok = painter_->end();
    painter_.reset();
    if (auto* printer = dynamic_cast<QPrinter*>(&device_); printer && ok && !pdf_) {
        error_ = JobRefusal(*printer);  // the queue's answer to the job handed to it
        ok = error_.empty();
    }
    if (pdf_) {  // a document with a page that failed is no document
        ok = ok && !pageFailed_ && pdf_->commit(&error_);
        target_ = &device_;
        pdf_.reset();
    }
    if (!ok && error_.empty())
        error_ = PrintFailure(device_, " への印刷を完了できません", "印刷を完了できません");
    return ok && !pageFailed_;
}

QPainter& PaperSurface::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>();  // inactive: drawing is dropped
    return *painter_;
}

const QPaintDevice* PaperSurface::measureDevice() const { return target_; }

}  // namespace morv::platform
