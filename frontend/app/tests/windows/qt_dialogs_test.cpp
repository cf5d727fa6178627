// Qt's file dialog and message boxes behind the platform interfaces, answered by a timer that
// finds the open dialog as a person would see it.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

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

}  // namespace
}  // namespace morv::platform
