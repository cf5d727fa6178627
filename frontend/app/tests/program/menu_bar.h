// menu_bar.h - a window's menu bar as a person uses it: the titles it shows, and an entry
// chosen with the mouse.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace morv::app::testing {

// The titles of a menu bar's menus, in order.
inline QStringList MenuTitles(const QMenuBar* bar) {
    QStringList titles;
    for (const QAction* menu : bar->actions())
        if (menu->isVisible()) titles << menu->text();
    return titles;
}

// The entry of that text among a menu bar's or a menu's entries, else null.
inline QAction* EntryOf(const QWidget* menus, const QString& text) {
    for (QAction* entry : menus->actions())
        if (entry->text() == text && entry->isVisible()) return entry;
    return nullptr;
}

// Chooses an entry of a window's menu bar with the mouse, as a person does: a click on the
// menu's title opens it, a click on each entry of the path (a submenu, then its entry) goes on.
inline void ChooseFromMenuBar(QMainWindow& window, const QStringList& path) {
    QMenuBar* bar = window.menuBar();
    ASSERT_TRUE(bar->isVisible());
    QAction* title = EntryOf(bar, path.front());
    ASSERT_TRUE(title) << path.front().toStdString() << " is not in the bar: " << MenuTitles(bar).join(' ').toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* menu = title->menu();
    ASSERT_TRUE(menu);
    for (qsizetype i = 1; i < path.size(); ++i) {
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) << path[i - 1].toStdString();
        QAction* entry = EntryOf(menu, path[i]);
        ASSERT_TRUE(entry) << path[i].toStdString();
        ASSERT_TRUE(entry->isEnabled()) << path[i].toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        if (entry->menu()) menu = entry->menu();
    }
    QApplication::processEvents();
}

// The captions that lead from a menu bar or a menu to the entry named `name` (its object name),
// or nothing when no shown menu holds it.
inline QStringList PathTo(const QWidget* menus, const QString& name) {
    for (QAction* entry : menus->actions()) {
        if (!entry->isVisible()) continue;
        if (entry->objectName() == name) return {entry->text()};
        if (entry->menu())
            if (QStringList below = PathTo(entry->menu(), name); !below.isEmpty()) return QStringList{entry->text()} + below;
    }
    return {};
}

// Chooses the entry named `name` from the window's menu bar with the mouse, by the captions
// that lead to it (ChooseFromMenuBar); an entry no shown menu holds is a failure.
inline void ChooseNamedFromMenuBar(QMainWindow& window, const char* name) {
    const QStringList path = PathTo(window.menuBar(), QString::fromUtf8(name));
    ASSERT_FALSE(path.isEmpty()) << name << " is in no menu of the bar";
    ChooseFromMenuBar(window, path);
}

}  // namespace morv::app::testing
