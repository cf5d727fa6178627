// window_fixture.h - a main window over a temporary Documents folder and installation, with
// scripted file dialogs and message boxes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_window.h"
#include "app/run_case.h"
#include "app/tests/leave_folder.h"
#include "platform/file_dialog.h"
#include "platform/free_space.h"
#include "platform/message_box.h"

namespace morv::app::testing {

namespace fs = std::filesystem;

inline fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "morv-windows-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() : documents(FreshFolder()), installation(FreshFolder()) {
        fs::copy_file(MORV_ENGINE_EXE, installation / kEngineProgramName);
        std::error_code ec;
        before_ = fs::current_path(ec);
        for (QWidget* w : QApplication::topLevelWidgets()) earlier_.insert(w);
    }
    ~MainWindowTest() override {
        // The windows of their own the test opened go with the case they show, before it does:
        // one left behind would be activated in a later test and read a session that is gone.
        // (Those with a parent go with it.)
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!earlier_.contains(w) && w != window.get() && !w->parentWidget()) opened << w;
        for (const QPointer<QWidget>& w : opened) delete w.data();
        window.reset();
        // a run made the data folder the current folder
        LeaveFolder(documents, before_);
        std::error_code ec;
        fs::remove_all(documents, ec);
        fs::remove_all(installation, ec);
    }

    // Builds and shows the window (its load step and its activation).
    MainWindow& start(StepWindows windows = {}) {
        MainWindowPlatform p;
        p.fileDialog = realFileDialog ? nullptr : &dialog;
        p.messages = realMessages ? nullptr : &messages;
        p.freeSpace = &freeSpace;
        p.documents = documents;
        p.installation = installation;
        window = std::make_unique<MainWindow>(session, std::move(windows), p);
        window->show();
        QApplication::processEvents();
        return *window;
    }

    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QLabel* mark(int k) const { return window->findChild<QLabel*>(QString("lblState(%1)").arg(k)); }
    void click(const char* name) {
        QPushButton* b = button(name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
        QApplication::processEvents();
    }
    fs::path dataFolder() const { return documents / "Vantorell" / "IO_Morventa" / "DataFolder"; }

    // A control of an opened window by its name, and a press of one of its buttons.
    template <class T>
    T* in(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }
    void press(QWidget* w, const char* name) {
        if (QAbstractButton* b = in<QAbstractButton>(w, name)) b->click();
        QApplication::processEvents();
    }

public:
    // What helper functions of the tests reach of the fixture.
    struct Access {
        MainWindowTest& t;
        explicit Access(MainWindowTest& test) : t(test) {}
        fs::path dataFolder() const { return t.dataFolder(); }
        const fs::path& installation() const { return t.installation; }
        MainWindow& start(StepWindows windows) const { return t.start(std::move(windows)); }
        platform::ScriptedFileDialog& dialog() const { return t.dialog; }
        platform::ScriptedMessageBox& messages() const { return t.messages; }
        Session& session() const { return t.session; }
        MainWindow& window() const { return *t.window; }
        QLabel* mark(int k) const { return t.mark(k); }
        void click(const char* name) const { t.click(name); }
    };

protected:
    fs::path documents, installation;
    fs::path before_;              // the current folder when the test began
    QSet<QWidget*> earlier_;       // the windows there before the test
    bool realFileDialog = false;  // Qt's own file dialog instead of the scripted one
    bool realMessages = false;    // Qt's own message boxes instead of the scripted ones
    Session session;
    platform::ScriptedFileDialog dialog;
    platform::ScriptedMessageBox messages;
    platform::FixedFreeSpace freeSpace;
    std::unique_ptr<MainWindow> window;
};

}  // namespace morv::app::testing
