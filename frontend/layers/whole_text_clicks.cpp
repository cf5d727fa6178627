// whole_text_clicks.cpp - the click rule of a box whose whole text the program selects.
#include "layers/whole_text_clicks.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace morv::layers {
namespace {

// Keys that move the caret or the selection inside the text without leaving the box.
bool movesCaret(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

}  // namespace

WholeTextClicks::WholeTextClicks(QLineEdit* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
    // Typing, pasting, deleting: every change the person makes to the text.
    connect(box, &QLineEdit::textEdited, this, [this] { editing_ = true; });
}

bool WholeTextClicks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        editing_ = false;
        return false;
    case QEvent::KeyPress:
        if (movesCaret(static_cast<QKeyEvent*>(event)->key())) editing_ = true;
        return false;
    case QEvent::InputMethod:
        // A character being composed is typing too.
        if (!static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty()) editing_ = true;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || editing_) return false;
        if (!box_->hasFocus()) box_->setFocus(Qt::MouseFocusReason);
        box_->selectAll();
        keptWhole_ = true;
        return true;
    }
    case QEvent::MouseMove:
        return keptWhole_;
    case QEvent::MouseButtonRelease:
        if (!keptWhole_) return false;
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) keptWhole_ = false;
        return true;
    default:
        return false;
    }
}

}  // namespace morv::layers
