// text_keys.cpp - the text-box convention.
#include "app/text_keys.h"

#include <QKeyEvent>

#include <algorithm>

#include "platform/type_over_box.h"

namespace morv::app {

QString& TextKeys::SavedText() {
    static QString saved;
    return saved;
}

TextKeys::TextKeys(QWidget* window, std::vector<QLineEdit*> order, Enter enter, bool arrows)
    : QObject(window), order_(std::move(order)), enter_(enter), arrows_(arrows) {
    for (QLineEdit* box : order_) box->installEventFilter(this);
}

void TextKeys::FocusSelectAll(QLineEdit* box) {
    if (!box) return;
    box->setSelection(0, static_cast<int>(box->text().size()));
    box->setFocus(Qt::OtherFocusReason);
    // selected for the person to type over: a click on the box keeps it so
    platform::TypeOverBox::Selected(box);
}

void TextKeys::RestoreText(QLineEdit* box) {
    if (!box) return;
    box->setText(SavedText());
    box->setSelection(0, static_cast<int>(box->text().size()));
}

void TextKeys::Refill(QLineEdit* box, const QString& text) {
    if (!box || box->text() == text) return;
    box->setText(text);
    // The box that has the focus, or gets it back when its window is active again (a box losing
    // the focus, whose handler may refill it, has it no more): the new value stands selected for
    // the person to type over, and Esc brings it back.
    if (!box->hasFocus() && (box->isActiveWindow() || box->window()->focusWidget() != box)) return;
    platform::TypeOverBox::Selected(box);
    SavedText() = text;
}

QLineEdit* TextKeys::neighbour(QLineEdit* box, int step) const {
    const auto here = std::find(order_.begin(), order_.end(), box);
    if (here == order_.end()) return nullptr;
    const int n = static_cast<int>(order_.size());
    int i = static_cast<int>(here - order_.begin());
    for (int k = 0; k < n; ++k) {
        // the last box leads on to the first; the first box has none before it
        if (step < 0 && i == 0) return box;
        i = (i + step + n) % n;
        QLineEdit* b = order_[static_cast<std::size_t>(i)];
        if (b->isEnabled() && !b->isHidden()) return b;
    }
    return box;
}

bool TextKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    if (event->type() == QEvent::FocusIn) {
        SavedText() = box->text();
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Enter and Esc belong to the box, never to a button or shortcut of the window.
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (enter_ == Enter::ReSaving) SavedText() = box->text();
            FocusSelectAll(neighbour(box, +1));
            return true;
        case Qt::Key_Escape:
            RestoreText(box);
            return true;
        case Qt::Key_Left:
            if (!arrows_) return false;
            SavedText() = box->text();
            if (box->cursorPosition() == 0 && !box->hasSelectedText()) {
                FocusSelectAll(neighbour(box, -1));
                return true;
            }
            return false;
        case Qt::Key_Right:
            if (!arrows_) return false;
            SavedText() = box->text();
            if (box->cursorPosition() == box->text().size() &&
                (!box->hasSelectedText() || box->selectionStart() == box->text().size())) {
                FocusSelectAll(neighbour(box, +1));
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace morv::app
