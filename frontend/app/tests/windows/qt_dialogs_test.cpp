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
#include <map>

#include "platform/qt_dialogs.h"
#include "platform/qt_translations.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace morv::platform
