// qt_dialogs.cpp - Qt's file dialog, message boxes and print dialog behind the platform interfaces.
#include "platform/qt_dialogs.h"
#include "platform/printer.h"
#include "platform/type_over_box.h"
#include "platform/windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <QWindow>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace morv::platform {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString TitleOr(const std::string& title) { return Q(title.empty() ? std::string(kProgramTitle) : title); }

// CR LF in the system's texts is a line break of the box.
QString BoxText(const std::string& text) { return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The window the person used last: the active window other than a menu, a message or a file
// dialog, kept when the activation is lost for a while (a menu's popup that took the keyboard,
// a message or a file dialog just closed, whose activation the window system has not yet
// handed back, or never does without a window manager).
QPointer<QWidget>& LastActiveWindow() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void FollowActiveWindows() {
    static bool following = false;
    if (following || !qApp) return;
    following = true;
    auto follow = [](QWindow* focus) {
        if (!focus) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focus && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
                !w->isModal())
                LastActiveWindow() = w;
    };
    follow(QGuiApplication::focusWindow());
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, follow);
}

namespace {

// The window that asks: the one the person is using, where the button was pressed or the menu
// chosen (the active window, or the one active last), else the window of `owner`. A window that
// is gone from the screen (a menu chosen from, a message or file dialog closed) stands for the
// window it belongs to. A message stands over the window that asks, so that it never puts the
// window that owns the message boxes (the main window, for most of the program) over it.
QWidget* AskingWindow(QWidget* owner) {
    auto shown = [](QWidget* w) {
        while (w && (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        return w;
    };
    if (QWidget* w = shown(QApplication::activeWindow())) return w;
    if (QWidget* w = shown(LastActiveWindow())) return w;
    return owner ? owner->window() : nullptr;
}

// After a modal window over `window` has closed, `window` is in front again and has the
// keyboard: the window system would otherwise activate the modal window's owner or nothing,
// and a dialog smaller than the main window could vanish behind it.
void BackInFront(QWidget* window) {
    if (!window || !window->isVisible() || window->isMinimized()) return;
    window->raise();
    window->activateWindow();
}

// The file list's size and date columns in the program's locale. Qt's file-system model writes
// them in the machine's locale, which is not the program's Japanese.
class ProgramLocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    enum Column { kName, kSize, kType, kDate };

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == kSize || index.column() == kDate)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDate) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's file dialog that completes the name typed before it is accepted. A completed name that
// differs from the typed one is asked about here, with Qt's own question, because Qt would ask
// about the typed name only; a name that needs no completing is left to Qt.
//
// A name typed without a closing "/" is the name of the file to write, even where a folder of
// that very name lies beside it: after a run of the case "runx" the folder holds "runx.dat" and
// the result folder "runx/", and "runx" means the case file. Qt would open the folder instead,
// and the next Enter would write the file inside it. A folder chosen in the list, or a name
// ending in "/", is still opened, as Qt does; a completed name that is itself a folder cannot be
// written and is told.
class ProgramFileDialog : public QFileDialog {
public:
    using Completion = FileDialog::Completion;
    ProgramFileDialog(QWidget* parent, Completion complete, bool askBeforeReplacing)
        : QFileDialog(parent), complete_(std::move(complete)), ask_(askBeforeReplacing) {}

    // The list in the program's locale, its columns fitted to their texts whenever a folder is
    // read, and the dialog widened to show them whole (within the screen).
    void followProgramLocale() {
        auto* columns = new ProgramLocaleColumns(this);
        setProxyModel(columns);
        if (auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel()))
            connect(files, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); });
    }

    // While the name typed only matches a folder, the accept button keeps saying "Save" (Qt
    // turns it to "Open"), as Enter saves. Qt relabels the button as the name changes; the
    // label is put back after Qt has done so.
    void keepSaveLabelForTypedNames() {
        if (!complete_ || acceptMode() != AcceptSave) return;
        auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!box || !save) return;
        connect(box, &QLineEdit::textChanged, this, [this, save] {
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && QFileInfo(files.front()).isDir() && namesTyped(files.front()))
                save->setText(QFileDialog::tr("&Save"));
        }, Qt::QueuedConnection);
    }

    // The name typed is the name: a row of the list that the person selected before typing (or
    // that a first try left selected) is let go as soon as the name box is edited, so that it
    // does not stand for the typed name when the name is accepted. Qt lets it go only while
    // the name box has the keyboard, which it has not after a message over the dialog. A row
    // chosen after typing is Qt's usual way: it is the choice, and the button says so.
    void followTypedNames() {
        auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!box) return;
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            QItemSelectionModel* rows = listSelection();
            if (!rows || text.trimmed().isEmpty()) return;
            const QString typed =
                QDir::cleanPath(directory().absoluteFilePath(QDir::fromNativeSeparators(text.trimmed())));
            for (const QModelIndex& row : rows->selectedRows())
                if (QDir::cleanPath(row.data(QFileSystemModel::FilePathRole).toString()) != typed)
                    rows->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        });
    }

    // The completed path when the person accepted a name that needed completing.
    const QString& completed() const { return completed_; }

    void accept() override {
        completed_.clear();
        const QStringList files = selectedFiles();
        if (!complete_ || acceptMode() != AcceptSave || files.isEmpty()) return acceptAsQt();
        const QString typed = files.front();
        if (QFileInfo(typed).isDir() && !namesTyped(typed)) return acceptAsQt();
        const QString full = QString::fromStdString(complete_(typed.toStdString()));
        const QFileInfo info(full);
        if (info.isDir()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("%1 はフォルダです。\n別の名前を指定してください。").arg(info.fileName()));
            return readyForTheNextTry();
        }
        if (full == typed) return acceptAsQt();
        if (ask_ && info.exists()) {
            const QString question =
                QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                    .arg(info.fileName());
            if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
                return readyForTheNextTry();
        }
        completed_ = full;
        QDialog::accept();
    }

private:
    QItemSelectionModel* listSelection() const {
        auto* list = findChild<QTreeView*>(QStringLiteral("treeView"));
        return list ? list->selectionModel() : nullptr;
    }

    // Qt's own accept: the question about an existing file, a folder opened, a missing file
    // told. When the dialog stays open after it, the next try starts afresh.
    void acceptAsQt() {
        QFileDialog::accept();
        if (isVisible() && result() != Accepted) readyForTheNextTry();
    }

    // After a question answered No or a name refused: no row is left selected to stand for the
    // next name typed, and the dialog is in front with the name box taking the keys, its text
    // selected as when the dialog proposes a name, so that the name typed next replaces the one
    // refused instead of being added to it.
    void readyForTheNextTry() {
        if (QItemSelectionModel* rows = listSelection()) rows->clearSelection();
        BackInFront(this);
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            box->setFocus();
            TypeOverBox::Selected(box);  // a click into the box keeps it selected until the person edits
        }
    }

    void fitColumns() {
        auto* list = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!list) return;
        // The places beside the list ("コンピュータ", the home folder) whole as well; the list
        // gives up the room, which the dialog gets back below.
        auto* places = findChild<QListView*>(QStringLiteral("sidebar"));
        auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
        if (places && splitter && splitter->count() == 2 && splitter->indexOf(places) == 0) {
            QList<int> sizes = splitter->sizes();
            const int need = static_cast<QAbstractItemView*>(places)->sizeHintForColumn(0) + 2 * places->frameWidth() +
                             (places->verticalScrollBar()->isVisible() ? places->verticalScrollBar()->width() : 0);
            if (sizes[0] < need) {
                sizes[1] -= need - sizes[0];
                sizes[0] = need;
                splitter->setSizes(sizes);
            }
        }
        QHeaderView* header = list->header();
        int total = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const int need = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                                      header->sectionSizeHint(c));
            // Each column as wide as its texts in this folder: widths kept from an earlier folder,
            // or from an earlier showing, would push the others out.
            header->resizeSection(c, need);
            total += need;
        }
        const int missing = total - list->viewport()->width();
        if (missing <= 0) return;
        int widest = width() + missing;
        if (const QScreen* s = screen()) widest = std::min(widest, s->availableGeometry().width());
        if (widest > width()) resize(widest, height());
    }

    // Whether `folder` is what the name box holds, typed without a closing "/" (rather than a
    // folder chosen in the list, or a name that asks for the folder).
    bool namesTyped(const QString& folder) const {
        const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = box ? box->text().trimmed() : QString();
        if (text.isEmpty() || text.endsWith('/') || text.endsWith(QDir::separator())) return false;
        return QDir::cleanPath(directory().absoluteFilePath(QDir::fromNativeSeparators(text))) ==
               QDir::cleanPath(folder);
    }

    Completion complete_;
    bool ask_;
    QString completed_;
};

}  // namespace

std::optional<std::string> QtFileDialog::choose(Mode mode) {
    ProgramFileDialog dialog(parent_, completion(), overwritePrompt);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.followProgramLocale();
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
    dialog.keepSaveLabelForTypedNames();
    dialog.followTypedNames();
    QStringList names;
    for (const FilterItem& f : filterItems(filter)) {
        // A description that already names its patterns ("... (*.dat)") is what Qt expects.
        const QString d = Q(f.description);
        names << (d.contains('(') ? d : d + " (" + Q(f.pattern).replace(';', ' ') + ")");
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        dialog.selectNameFilter(names.value(std::max(0, filterIndex - 1)));
    }
    const QFileInfo proposed(Q(fileName));
    QString folder = Q(initialFolder);
    if (proposed.isAbsolute() && !fileName.empty()) folder = proposed.absolutePath();
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!fileName.empty()) dialog.selectFile(proposed.fileName());
    const int answer = dialog.exec();
    BackInFront(parent_ ? parent_->window() : nullptr);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const int chosenFilter = names.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0) filterIndex = chosenFilter + 1;
    const QString chosen = dialog.completed().isEmpty() ? dialog.selectedFiles().front() : dialog.completed();
    return QDir::toNativeSeparators(chosen).toStdString();
}

namespace {

// A message box over the window that asks, which is in front again when the box has closed.
QMessageBox::StandardButton Show(QWidget* owner, QMessageBox::Icon icon, const std::string& title,
                                 const std::string& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton) {
    QPointer<QWidget> over = AskingWindow(owner);
    // A window minimised while it worked (the main window during a run) comes back first, so
    // that the message stands over it in sight and it is there to use afterwards.
    if (over && over->isMinimized()) ShowInWorkspace(over);
    const auto answer = icon == QMessageBox::Question
                            ? QMessageBox::question(over, TitleOr(title), BoxText(text), buttons, defaultButton)
                            : QMessageBox::information(over, TitleOr(title), BoxText(text), buttons, defaultButton);
    BackInFront(over);
    return answer;
}

}  // namespace

void QtMessageBox::inform(const std::string& text, const std::string& title) {
    Show(parent_, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

bool QtMessageBox::askYesNo(const std::string& text, const std::string& title) {
    return Show(parent_, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

bool QtMessageBox::askOkCancel(const std::string& text, const std::string& title) {
    return Show(parent_, QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Ok) == QMessageBox::Ok;
}

namespace {

// What the person chose in the print dialog last, proposed by the next one while the program runs.
struct LastPrint {
    bool known = false;
    bool intoFile = false;
    QString printer;  // or the file, when printing into a file
    int copies = 1;
    bool collate = false;
    bool range = false;
    int from = 0, to = 0;
};

LastPrint& Last() {
    static LastPrint last;
    return last;
}

void ProposeLast(QPrinter& printer, int pages) {
    const LastPrint& last = Last();
    if (!last.known) return;
    if (last.intoFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(last.printer);
    } else if (QPrinterInfo::availablePrinterNames().contains(last.printer)) {
        printer.setPrinterName(last.printer);
    }
    printer.setCopyCount(last.copies);
    printer.setCollateCopies(last.collate);
    // a range of the document before, as far as this document reaches
    if (last.range && last.from <= pages) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(last.from, std::min(last.to, pages));
    }
}

void RememberLast(const QPrinter& printer) {
    LastPrint& last = Last();
    last.known = true;
    last.intoFile = printer.outputFormat() == QPrinter::PdfFormat;
    last.printer = last.intoFile ? printer.outputFileName() : printer.printerName();
    last.copies = printer.copyCount();
    last.collate = printer.collateCopies();
    last.range = printer.printRange() == QPrinter::PageRange;
    last.from = printer.fromPage();
    last.to = printer.toPage();
}

// Qt's dialog puts the printer it is given on the default printer as it is made, whatever that
// printer was set to, and shows the entry of a file only where the printer still prints into a
// file when it opens: a print into a file chosen last is proposed again once the dialog is made,
// so that the next print does not go to the default printer unasked.
void ProposeLastFile(QPrinter& printer) {
    const LastPrint& last = Last();
    if (!last.known || !last.intoFile) return;
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(last.printer);
    printer.setPageLayout(layout);
}

// The first page to print whose paper the printer has not, if any.
std::optional<PaperSetup> MissingPaper(const QPrinter& printer, const PrintPages& pages) {
    if (!pages.paperOf) return std::nullopt;
    for (const int page : PagesToPrint(printer, pages.count)) {
        const PaperSetup paper = pages.paperOf(page);
        if (!PrinterHasPaper(printer, paper)) return paper;
    }
    return std::nullopt;
}

}  // namespace

bool ShowPrintDialog(QPrinter& printer, QWidget* parent, const PrintPages& pages) {
    ProposeLast(printer, pages.count);
    // the paper the first page prints on, where the printer has it (the dialog's page settings)
    if (pages.count > 0 && pages.paperOf) SetPrinterPaper(printer, pages.paperOf(1));
    for (;;) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, std::max(pages.count, 1));
        for (const char* name : {"pagesRadioButton", "pagesLineEdit"})
            if (auto* field = dialog.findChild<QWidget*>(QLatin1String(name))) field->hide();
        ProposeLastFile(printer);
        const int answer = dialog.exec();
        BackInFront(parent ? parent->window() : nullptr);
        if (answer != QDialog::Accepted) return false;
        RememberLast(printer);
        // a queue that will not take the job (rejecting, or removed while the dialog was open),
        // or a printer without the paper of a page: told before anything prints
        std::string refusal = QueueRefusal(printer);
        const std::optional<PaperSetup> missing = refusal.empty() ? MissingPaper(printer, pages) : std::nullopt;
        if (missing) refusal = PaperRefusal(printer, *missing);
        if (refusal.empty()) return true;
        if (!QtMessageBox(parent).askYesNo(refusal + "。\r\n別のプリンタを選びますか？\r\n（「いいえ」で印刷をやめます）"))
            return false;
    }
}

}  // namespace morv::platform
