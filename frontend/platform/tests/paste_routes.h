// paste_routes.h - the ways text reaches a box other than by keys, as a person uses them: Ctrl+V
// and Shift+Insert with the text on the clipboard, the context menu's 貼り付け, a middle click
// with the text selected in another program (where the desktop has such a selection), and a drop
// of text dragged from another program. Each route replaces the box's whole text by the text, as
// a person does who means to put it in the box's place: the routes that paste select the box's
// text first (Ctrl+A), those that insert where the pointer is (middle click, drop) find the box
// emptied first.
#pragma once

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace morv::platform::testing {

struct PasteRoute {
    const char* name;
    // Puts `text` into the box by this route; false when the desktop has no such route.
    std::function<bool(QLineEdit* box, const QString& text)> put;
};

namespace paste_detail {

inline void SelectAll(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
}

inline void Emptied(QLineEdit* box) {
    SelectAll(box);
    QTest::keyClick(box, Qt::Key_Delete);
}

// The text put on the clipboard, the box's text selected and the paste key pressed.
inline bool PasteByKey(QLineEdit* box, const QString& text, Qt::Key key, Qt::KeyboardModifier modifier) {
    QGuiApplication::clipboard()->setText(text);
    SelectAll(box);
    QTest::keyClick(box, key, modifier);
    return true;
}

// The standard context menu's paste action ("貼り付け" under the Japanese texts) triggered,
// whether the menu pops up or runs modal.
inline void PasteFromMenu() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("edit-paste") || a->text().section(u'\t', 0, 0) == paste) {
                a->trigger();
                break;
            }
        menu->close();
    }
}

}  // namespace paste_detail

inline std::vector<PasteRoute> PasteRoutes() {
    using namespace paste_detail;
    return {
        {"Ctrl+V", [](QLineEdit* box, const QString& text) { return PasteByKey(box, text, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](QLineEdit* box, const QString& text) { return PasteByKey(box, text, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu",
         [](QLineEdit* box, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             SelectAll(box);
             const QPoint at(4, box->height() / 2);
             QTimer::singleShot(0, box, &PasteFromMenu);
             QContextMenuEvent press(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
             QApplication::sendEvent(box, &press);
             PasteFromMenu();
             QApplication::processEvents();
             return true;
         }},
        {"a middle click",
         [](QLineEdit* box, const QString& text) {
             QClipboard* clipboard = QGuiApplication::clipboard();
             if (!clipboard->supportsSelection()) return false;
             Emptied(box);
             clipboard->setText(text, QClipboard::Selection);
             QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(4, box->height() / 2));
             return true;
         }},
        {"a drop",
         [](QLineEdit* box, const QString& text) {
             Emptied(box);
             QMimeData data;
             data.setText(text);
             const QPointF at(4, box->height() / 2.0);
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(box, &enter);
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(box, &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(box, &drop);
             return drop.isAccepted();
         }},
    };
}

// What a spreadsheet and a text file put on the clipboard, and what a box that takes a number
// keeps of each: the first cell.
struct PastedText {
    const char* name;
    QString text;  // with `%1` standing for the value
};

inline std::vector<PastedText> PastedNumberTexts() {
    return {
        {"a row of three cells", QStringLiteral("%1\t2.0\t3.0")},
        {"a column of three cells", QStringLiteral("%1\n2.0\n3.0")},
        {"a line with its CR LF", QStringLiteral("%1\r\n")},
        {"blanks around", QStringLiteral(" %1 ")},
    };
}

}  // namespace morv::platform::testing
