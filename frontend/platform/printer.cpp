// printer.cpp - the sheet of each page on the system's printer, and its CUPS queue.
#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace morv::platform {

namespace {

QPageSize SizeOf(int paperCode) {
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom) id = QPageSize::A4;
    return QPageSize(id);
}

// A printer that sends its document to a print queue (not into a PDF file).
bool Queued(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

// The queue's name: the printer's name without the instance of its settings ("OFFICE/draft").
std::string QueueName(const QPrinter& printer) { return printer.printerName().section('/', 0, 0).toStdString(); }

std::string Named(const QPrinter& printer) { return "プリンタ " + printer.printerName().toStdString(); }

}  // namespace

std::string PaperName(int paperCode) { return SizeOf(paperCode).key().toStdString(); }

bool PrinterHasPaper(const QPrinter& printer, const PaperSetup& setup) {
    if (!Queued(printer)) return true;
    const QPrinterInfo info(printer);
    if (info.isNull() || info.supportsCustomPageSizes()) return true;
    const QPageSize wanted = SizeOf(setup.paperCode);
    for (const QPageSize& size : info.supportedPageSizes())
        if (size.isEquivalentTo(wanted)) return true;
    return false;
}

std::string PaperRefusal(const QPrinter& printer, const PaperSetup& setup) {
    return Named(printer) + " は " + PaperName(setup.paperCode) + " の用紙に印刷できません";
}

bool SetPrinterPaper(QPrinter& printer, const PaperSetup& setup) {
    if (!PrinterHasPaper(printer, setup)) return false;
    const QPageSize size = SizeOf(setup.paperCode);
    const auto orientation = setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The orientation first: the driver's margins of a size depend on it. The margins stay the
    // driver's (a layout with less is refused), and the page spans the whole sheet over them.
    printer.setPageOrientation(orientation);
    printer.setPageSize(size);
    printer.setFullPage(true);
    const QPageLayout now = printer.pageLayout();
    return now.pageSize().isEquivalentTo(size) && now.orientation() == orientation;
}

std::string QueueRefusal(const QPrinter& printer) {
    if (!Queued(printer)) return {};
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, QueueName(printer).c_str(), nullptr);
    if (!dest) return Named(printer) + " が見つかりません";
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && std::string(accepting) == "false";
    cupsFreeDests(1, dest);
    return refuses ? Named(printer) + " は印刷を受け付けていません" : std::string();
}

std::string JobRefusal(const QPrinter& printer) {
    if (!Queued(printer)) return {};
    // The printer hands its document to the queue as the last request of its end, in this thread.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return Named(printer) + " が印刷を受け付けませんでした（" + cupsLastErrorString() + "）";
}

std::string PrintJobName(const std::string& caseName, const std::string& window) {
    return caseName.empty() ? window : caseName + " - " + window;
}

}  // namespace morv::platform
