// file_dialog_keys.h - Qt's file dialog used as a person uses it (keys typed, rows clicked), and
// the files its command left.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace morv::app::testing {

// `keys` typed as they come, then Enter, into the widget of the dialog that has the keyboard:
// no click into the name box and no Ctrl+A first, as a person types after a question or a
// message has closed over the dialog (or Enter alone, for empty keys). Nothing when the
// dialog has closed.
inline void TypeOnAndEnter(QFileDialog* d, const QString& keys) {
    if (!d->isVisible()) return;
    QApplication::processEvents();  // the focus handed back once the question has closed
    QWidget* focus = d->focusWidget();
    ASSERT_TRUE(focus) << "no widget of the dialog has the keyboard";
    if (!keys.isEmpty()) QTest::keyClicks(focus, keys);
    QTest::keyClick(focus, Qt::Key_Return);
}

// Enter pressed in the dialog's name box, as a person accepts the name it shows. Nothing when the
// dialog has closed.
inline void EnterInNameBox(QFileDialog* d) {
    if (!d->isVisible()) return;
    auto* box = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(box);
    QTest::keyClick(box, Qt::Key_Return);
}

// `name` typed into the dialog's name box in place of what it holds (the box given the keyboard,
// Ctrl+A, the keys), then Enter unless told otherwise.
inline void TypeIntoNameBox(QFileDialog* d, const QString& name, bool enter = true) {
    auto* box = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, name);
    if (enter) QTest::keyClick(box, Qt::Key_Return);
}

// The row of `name` in the dialog's file list, once the folder is read; invalid when it has none.
inline QModelIndex RowOf(QFileDialog* d, const QString& name) {
    auto* list = d->findChild<QTreeView*>("treeView");
    QModelIndex found;
    (void)QTest::qWaitFor([&] {  // an invalid row tells the caller the name never came
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r)
            if (list->model()->index(r, 0, root).data().toString() == name) found = list->model()->index(r, 0, root);
        return found.isValid();
    }, 2000);
    return found;
}

// A click on the row of `name` in the file list, as a person chooses a file or a folder.
inline void ClickRow(QFileDialog* d, const QString& name) {
    auto* list = d->findChild<QTreeView*>("treeView");
    const QModelIndex row = RowOf(d, name);
    ASSERT_TRUE(row.isValid()) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
}

// The names in `folder`, to tell which files the command of a file dialog left there.
inline std::set<std::string> FolderListing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace morv::app::testing
