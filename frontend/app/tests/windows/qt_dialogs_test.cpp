// Qt's file dialog and message boxes behind the platform interfaces, answered by a timer that
// finds the open dialog as a person would see it.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "file_dialog_keys.h"
#include "modal_script.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_translations.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;
using app::testing::ClickRow;
using app::testing::EnterInNameBox;
using app::testing::TypeIntoNameBox;
using app::testing::TypeOnAndEnter;

// Runs `answer` on the modal dialog once it is open.
void WhenOpen(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start(20);
}

TEST(QtFileDialog, SaveStartsInTheFolderWithTheProposedNameAndACancelKeepsTheName) {
    std::string pattern = (fs::temp_directory_path() / "morv-qtdialog-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    QtFileDialog d(nullptr);
    d.filter = "コントロールファイル (*.dat)|*.dat|すべてのファイル (*.*)|*.*|";
    d.initialFolder = folder.string();
    d.fileName = "morv2.dat";
    QStringList filters;
    QString shownFolder;
    WhenOpen([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(fd);
        filters = fd->nameFilters();
        shownFolder = fd->directory().absolutePath();
        static_cast<QDialog*>(fd)->accept();  // as the Save button does
    });
    ASSERT_TRUE(d.showSave());
    EXPECT_EQ(filters, (QStringList{"コントロールファイル (*.dat)", "すべてのファイル (*.*)"}));
    EXPECT_EQ(shownFolder.toStdString(), folder.string());
    EXPECT_EQ(d.fileName, (folder / "morv2.dat").string());

    WhenOpen([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(d.showOpen());
    EXPECT_EQ(d.fileName, (folder / "morv2.dat").string());
    fs::remove_all(folder);
}

TEST(QtMessageBox, QuestionsAreAnsweredWithYesOrNoAndLinesBreakAtCrLf) {
    QtMessageBox box(nullptr);
    for (const bool yes : {true, false}) {
        QString shown, title;
        WhenOpen([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(m);
            shown = m->text();
            title = m->windowTitle();
            m->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(box.askYesNo("解析を終了します．\r\nよろしいですか．"), yes);
        EXPECT_EQ(shown, QString("解析を終了します．\nよろしいですか．"));
        EXPECT_EQ(title, QString("IO_Morventa"));
    }
}

TEST(QtMessageBox, AnOkCancelQuestionOffersOkAndCancelOnly) {
    QtMessageBox box(nullptr);
    for (const bool ok : {true, false}) {
        QMessageBox::StandardButtons offered;
        WhenOpen([&](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(m);
            offered = m->standardButtons();
            m->button(ok ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(box.askOkCancel("選択した層のデータを保存します"), ok);
        EXPECT_EQ(offered, QMessageBox::Ok | QMessageBox::Cancel);
    }
}

// A message stands over the window that asks, not over the window that owns the message boxes:
// a dialog of the main window asks (a button pressed in it), asks again at once, and asks right
// after its file dialog has closed; each time the dialog is in front again afterwards.
TEST(QtMessageBox, AMessageStandsOverTheWindowThatAskedAndLeavesItInFront) {
    std::string pattern = (fs::temp_directory_path() / "morv-qtdialog-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    std::ofstream(folder / "wave.acc") << "1.0";
    QWidget mainWindow;
    mainWindow.setWindowTitle("main");
    mainWindow.resize(500, 560);
    mainWindow.show();
    // the main window up first, as the program starts: a window manager activates a window it
    // maps, and would take the activation from the dialog were it still mapping the main window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &mainWindow; }, 1000);
    QWidget dialog(&mainWindow, Qt::Window);
    dialog.setWindowTitle("dialog");
    dialog.resize(300, 200);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000));
    QtMessageBox messages(&mainWindow);  // the main window's, as every window is given them
    QtFileDialog files(&dialog);
    files.initialFolder = folder.string();

    QStringList over;
    app::testing::ModalScript script;
    auto answer = [&](QMessageBox* m) {
        over << (m->parentWidget() ? m->parentWidget()->windowTitle() : QString("nothing"));
        m->button(QMessageBox::Ok)->click();
    };
    script.then<QMessageBox>("the first message", answer)
        .then<QMessageBox>("the message at once after it", answer)
        .then<QFileDialog>("the file dialog", [](QFileDialog* d) {
            auto* box = d->findChild<QLineEdit*>("fileNameEdit");
            box->setFocus();
            QTest::keyClicks(box, "wave.acc");
            QTest::keyClick(box, Qt::Key_Return);
        })
        .then<QMessageBox>("the message after the file dialog", answer);
    messages.inform("a box that cannot be stored");
    messages.inform("and another");
    EXPECT_TRUE(files.showOpen());
    messages.inform("the file read");
    EXPECT_EQ(script.missing(), "");
    EXPECT_EQ(over, (QStringList{"dialog", "dialog", "dialog"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    fs::remove_all(folder);
}

// With Qt's Japanese texts installed, the platform's question box and file dialog speak
// Japanese: the question's buttons, the save dialog's title, its "Look in" label and its
// buttons.
TEST(QtJapaneseTexts, QuestionsAndFileDialogsSpeakJapanese) {
    QTranslator* japanese = InstallQtJapaneseTexts(*QCoreApplication::instance());
    ASSERT_TRUE(japanese) << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
    QStringList buttons;
    WhenOpen([&](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(m);
        buttons << m->button(QMessageBox::Yes)->text() << m->button(QMessageBox::No)->text();
        m->button(QMessageBox::No)->click();
    });
    QtMessageBox box(nullptr);
    EXPECT_FALSE(box.askYesNo("解析を終了します．よろしいですか．"));
    EXPECT_EQ(buttons, (QStringList{"はい(&Y)", "いいえ(&N)"}));

    QString title, lookIn;
    QStringList dialogButtons;
    WhenOpen([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(fd);
        title = fd->windowTitle();
        if (auto* l = fd->findChild<QLabel*>("lookInLabel")) lookIn = l->text();
        for (QPushButton* b : fd->findChild<QDialogButtonBox*>("buttonBox")->findChildren<QPushButton*>())
            dialogButtons << b->text();
        fd->reject();
    });
    QtFileDialog files(nullptr);
    files.filter = "コントロールファイル (*.dat)|*.dat|";
    EXPECT_FALSE(files.showSave());
    QCoreApplication::removeTranslator(japanese);
    delete japanese;
    EXPECT_EQ(title, QString("名前を付けて保存"));
    EXPECT_EQ(lookIn, QString("アドレス:"));
    EXPECT_EQ(dialogButtons, (QStringList{"保存(&S)", "キャンセル"}));
}

// With the program's Japanese texts and locale, the file list of Qt's dialog is Japanese too: the
// type of a folder and of text files, dates in the Japanese form, sizes in the locale's form;
// and the dialog opens wide enough that no column of the list is cut.
TEST(QtJapaneseTexts, TheFileListIsJapaneseAndItsColumnsAreWhole) {
    std::string pattern = (fs::temp_directory_path() / "morv-qtdialog-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    fs::create_directory(folder / "runx");
    std::ofstream(folder / "runx.dat", std::ios::binary) << "IO_Morventa 2.1.0\r\nKOBE 1995\r\n";
    std::ofstream(folder / "result_of_the_second_run.txt", std::ios::binary) << std::string(28000, 'x');

    const QLocale before;
    QTranslator* japanese = InstallQtJapaneseTexts(*QCoreApplication::instance());
    ASSERT_TRUE(japanese) << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
    const QLocale ja(QLocale::Japanese, QLocale::Japan);

    struct Shown {
        QString type, size, date;
    };
    std::map<QString, Shown> shown;
    QStringList cut;
    bool loaded = false;
    QSize opened;
    WhenOpen([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(fd);
        auto* list = fd->findChild<QTreeView*>("treeView");
        ASSERT_TRUE(list);
        QAbstractItemModel* model = list->model();
        auto read = [&] {
            shown.clear();
            cut.clear();
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                auto at = [&](int c) { return model->index(r, c, root).data().toString(); };
                shown[at(0)] = {at(2), at(1), at(3)};
            }
            QHeaderView* header = list->header();
            int total = 0;
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c)) continue;
                const int need = std::max(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c), header->sectionSizeHint(c));
                if (header->sectionSize(c) < need) cut << header->model()->headerData(c, Qt::Horizontal).toString();
                total += header->sectionSize(c);
            }
            if (total > list->viewport()->width()) cut << "beyond the list";
            auto* places = fd->findChild<QListView*>("sidebar");
            if (places && places->viewport()->width() < static_cast<QAbstractItemView*>(places)->sizeHintForColumn(0))
                cut << "the places beside the list";
            return shown.size() == 3 && !shown["runx.dat"].type.isEmpty() && cut.isEmpty();
        };
        loaded = QTest::qWaitFor(read, 3000);
        opened = fd->size();
        fd->grab().save(QString::fromStdString((fs::temp_directory_path() / "morv_file_dialog_ja.png").string()));
        fd->reject();
    });
    QtFileDialog files(nullptr);
    files.filter = "コントロールファイル (*.dat)|*.dat|すべてのファイル (*.*)|*.*|";
    files.filterIndex = 2;
    files.initialFolder = folder.string();
    EXPECT_FALSE(files.showSave());
    QCoreApplication::removeTranslator(japanese);
    delete japanese;
    QLocale::setDefault(before);
    fs::remove_all(folder);

    EXPECT_TRUE(loaded) << "columns cut: " << cut.join(", ").toStdString();
    ASSERT_EQ(shown.size(), 3u);
    auto english = [](const QString& s) {
        return s.isEmpty() || std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
    };
    for (const char* name : {"runx", "runx.dat", "result_of_the_second_run.txt"})
        EXPECT_FALSE(english(shown[name].type)) << name << ": " << shown[name].type.toStdString();
    const QFileInfo txt(QString::fromStdString((folder / "result_of_the_second_run.txt").string()));
    const QString date = shown["result_of_the_second_run.txt"].date;
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$").match(date).hasMatch()) << date.toStdString();
    EXPECT_EQ(shown["result_of_the_second_run.txt"].size, ja.formattedDataSize(28000));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString() << " at " << opened.width() << "x" << opened.height();
}

// The second try in every kind of file dialog: save with a completion of the name (case files,
// the PDF), save without one (the soil editor's CSV, the deck), open (case files, wave files,
// CSV). The folder holds "a.csv", "b.csv", a folder "sub/" and a folder "x.csv/"; the dialog
// proposes "a.csv". After a question answered No or a name refused (a folder named like the
// file, a missing file to open), the name box holds the last name selected, so that the name
// typed next replaces it, as when the dialog proposes a name; a row clicked and then a name
// typed: the typed name; a name typed and then a row clicked: the row, as Qt does, and the
// accept button says what it will do ("Open" for a folder, which it opens).
TEST(QtFileDialog, TheNameTypedAfterNoARefusalOrARowIsTheOneUsed) {
    enum class Kind { SaveCompleting, Save, Open };
    struct Row {
        const char* what;
        Kind kind;
        std::function<void(QFileDialog*)> act;
        std::vector<QMessageBox::StandardButton> answers;  // to the questions and messages, in order
        const char* chosen;                                // relative to the folder; null: cancelled
    };
    QString buttonAfterFolderRow;
    const Row rows[] = {
        {"save completing: the proposed name as it is, Qt's question, No, another name typed", Kind::SaveCompleting,
         [](QFileDialog* d) { TypeOnAndEnter(d, ""); TypeOnAndEnter(d, "c"); }, {QMessageBox::No}, "c.csv"},
        {"save: the proposed name as it is, Qt's question, No, another name typed", Kind::Save,
         [](QFileDialog* d) { TypeOnAndEnter(d, ""); TypeOnAndEnter(d, "c.csv"); }, {QMessageBox::No}, "c.csv"},
        {"save completing: a name typed, the program's question, No, another name typed", Kind::SaveCompleting,
         [](QFileDialog* d) { TypeIntoNameBox(d, "b"); TypeOnAndEnter(d, "c"); }, {QMessageBox::No}, "c.csv"},
        {"save completing: a folder named like the file refused, another name typed", Kind::SaveCompleting,
         [](QFileDialog* d) { TypeIntoNameBox(d, "x"); TypeOnAndEnter(d, "c"); }, {QMessageBox::Ok}, "c.csv"},
        {"save completing: a row clicked, Enter, Qt's question, No, another name typed", Kind::SaveCompleting,
         [](QFileDialog* d) { ClickRow(d, "b.csv"); TypeOnAndEnter(d, ""); TypeOnAndEnter(d, "y"); }, {QMessageBox::No}, "y.csv"},
        {"save: a row clicked, Enter, Qt's question, No, another name typed", Kind::Save,
         [](QFileDialog* d) { ClickRow(d, "b.csv"); TypeOnAndEnter(d, ""); TypeOnAndEnter(d, "y.csv"); }, {QMessageBox::No}, "y.csv"},
        {"save completing: a row clicked, then a name typed", Kind::SaveCompleting,
         [](QFileDialog* d) { ClickRow(d, "b.csv"); TypeIntoNameBox(d, "c"); EnterInNameBox(d); }, {}, "c.csv"},
        {"save: a row clicked, then a name typed", Kind::Save,
         [](QFileDialog* d) { ClickRow(d, "b.csv"); TypeIntoNameBox(d, "c.csv"); EnterInNameBox(d); }, {}, "c.csv"},
        {"save completing: a name typed, then a file's row clicked", Kind::SaveCompleting,
         [](QFileDialog* d) { TypeIntoNameBox(d, "c", false); ClickRow(d, "b.csv"); EnterInNameBox(d); },
         {QMessageBox::Yes}, "b.csv"},
        {"save completing: a name typed, then a folder's row clicked and opened", Kind::SaveCompleting,
         [&](QFileDialog* d) {
             TypeIntoNameBox(d, "c", false);
             ClickRow(d, "sub");
             QTest::qWait(50);
             buttonAfterFolderRow = d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->text();
             d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
             TypeIntoNameBox(d, "inner");
         },
         {}, "sub/inner.csv"},
        {"open: a missing name told, then a name typed", Kind::Open,
         [](QFileDialog* d) { TypeIntoNameBox(d, "nosuch.csv"); TypeOnAndEnter(d, "b.csv"); }, {QMessageBox::Ok}, "b.csv"},
        {"open: a row clicked, then a name typed", Kind::Open,
         [](QFileDialog* d) { ClickRow(d, "a.csv"); TypeIntoNameBox(d, "b.csv"); }, {}, "b.csv"},
        {"open: a name typed, then a row clicked", Kind::Open,
         [](QFileDialog* d) { TypeIntoNameBox(d, "b.csv", false); ClickRow(d, "a.csv"); EnterInNameBox(d); }, {}, "a.csv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string pattern = (fs::temp_directory_path() / "morv-qtdialog-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        const fs::path folder = pattern;
        std::ofstream(folder / "a.csv") << "a";
        std::ofstream(folder / "b.csv") << "b";
        fs::create_directory(folder / "sub");
        fs::create_directory(folder / "x.csv");

        QtFileDialog d(nullptr);
        d.filter = "CSV (*.csv)|*.csv|";
        d.overwritePrompt = row.kind != Kind::Open;
        d.fileName = (folder / "a.csv").string();
        app::testing::ModalScript script;
        script.then<QFileDialog>("the dialog", [&](QFileDialog* fd) {
            row.act(fd);
            if (fd->isVisible()) fd->reject();  // the test goes on
        });
        QStringList told;
        for (const QMessageBox::StandardButton answer : row.answers)
            script.then<QMessageBox>("a question or a message", [&told, answer](QMessageBox* m) {
                told << m->text();
                m->button(answer)->click();
            });
        script.then<QMessageBox>("no question after the second try", [&told](QMessageBox* m) {
            told << m->text();
            m->button(m->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
        });
        const bool chosen = row.kind == Kind::Open             ? d.showOpen()
                            : row.kind == Kind::SaveCompleting ? d.showSave(CompletingExtension(".csv"))
                                                               : d.showSave();
        EXPECT_EQ(script.missing(), "no question after the second try; ") << told.join(" / ").toStdString();
        EXPECT_TRUE(chosen);
        if (chosen) {
            EXPECT_EQ(d.fileName, (folder / row.chosen).string());
        }
        for (const char* inner : {"sub", "x.csv"})
            EXPECT_EQ(std::distance(fs::directory_iterator(folder / inner), fs::directory_iterator()), 0) << inner;
        fs::remove_all(folder);
    }
    EXPECT_EQ(buttonAfterFolderRow, QFileDialog::tr("&Open"));
}

}  // namespace
}  // namespace morv::platform
