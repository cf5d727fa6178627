// printer.h - the printer of the system: the sheet of each page, the queue that takes the job.
//
// A page is drawn in the coordinates of its whole sheet, from the paper's top-left corner,
// whatever margins the printer's driver declares: what falls into them is the printer's
// business, and the page is never moved, turned or put on another sheet. A printer whose driver
// has no such paper (an office printer without A3) is found before anything is drawn. A print
// queue (CUPS) may refuse a job (it does not accept jobs, or it was removed): that is asked
// before the document is drawn and read back from the queue once the job was handed over, so
// that no command says a job was printed that the queue did not take.
//
// Texts are UTF-8, in the words of the program's messages ("プリンタ X は A3 の用紙に印刷でき
// ません" and the like). A printer that prints into a PDF file, and a PDF writer, take every
// paper and have no queue.
#pragma once

#include <string>

#include "platform/draw_painter.h"

class QPrinter;

namespace morv::platform {

// The paper's name as the person knows it: "A3", "A4", ... (a code of no known paper: "A4").
std::string PaperName(int paperCode);

// Whether the printer has the paper of `setup` (its driver lists the size, or takes any size).
bool PrinterHasPaper(const QPrinter& printer, const PaperSetup& setup);

// The printer has no such paper: "プリンタ X は A3 の用紙に印刷できません".
std::string PaperRefusal(const QPrinter& printer, const PaperSetup& setup);

// Puts the printer's page on the paper and orientation of `setup`, with the page coordinates of
// the whole sheet; false when the printer has no such paper or would not take it.
bool SetPrinterPaper(QPrinter& printer, const PaperSetup& setup);

// Why the printer's queue will not take a job now ("プリンタ X は印刷を受け付けていません",
// "プリンタ X が見つかりません"); empty when it will, or the printer has no queue.
std::string QueueRefusal(const QPrinter& printer);

// Once the printer's document has ended: why the queue did not take the job, with the queue's
// own reason; empty when the job was handed to the queue, or the printer has no queue.
std::string JobRefusal(const QPrinter& printer);

// A print job's name in the queue: the case's name and the window's caption.
std::string PrintJobName(const std::string& caseName, const std::string& window);

}  // namespace morv::platform
