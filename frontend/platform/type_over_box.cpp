// type_over_box.cpp - the program's selection of a box's text kept through a click.
#include "platform/type_over_box.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace morv::platform {

TypeOverBox::TypeOverBox(QLineEdit* box, Arrival arrival) : QObject(box), box_(box), arrival_(arrival) {
    box->installEventFilter(this);
    // typing, cutting or pasting: the person edits
    connect(box, &QLineEdit::textEdited, this, [this] { programSelection_ = false; });
}

TypeOverBox* TypeOverBox::Install(QLineEdit* box, Arrival arrival) {
    if (!box) return nullptr;
    auto* rule = box->findChild<TypeOverBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!rule) rule = new TypeOverBox(box, arrival);
    rule->arrival_ = arrival;
    return rule;
}

void TypeOverBox::Selected(QLineEdit* box) {
    if (!box) return;
    TypeOverBox* rule = box->findChild<TypeOverBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!rule) rule = Install(box);
    box->setSelection(0, static_cast<int>(box->text().size()));
    rule->programSelection_ = true;
    rule->firstClickTaken_ = false;
}

bool TypeOverBox::WholeTextSelected(const QLineEdit* box) {
    return !box->text().isEmpty() && box->selectionStart() == 0 && box->selectedText() == box->text();
}

bool TypeOverBox::press() {
    // The focus is given before the press reaches the box; in a window that is not active yet it
    // is given only once the window is.
    const bool arrival = clickGaveFocus_ || !box_->hasFocus();
    clickGaveFocus_ = false;
    const bool firstClick = programSelection_ && !firstClickTaken_ && WholeTextSelected(box_);
    const bool select = !box_->text().isEmpty() &&
                        (firstClick || (arrival && (programSelection_ || arrival_ == Arrival::Cell)));
    if (!select) {
        programSelection_ = false;  // the click places the caret: the person edits
        return false;
    }
    box_->setSelection(0, static_cast<int>(box_->text().size()));
    programSelection_ = true;
    firstClickTaken_ = true;
    holdingPress_ = true;
    return true;
}

bool TypeOverBox::eventFilter(QObject* watched, QEvent* event) {
    // A box being destroyed still hands its focus on from the widget's destructor, when it is a
    // line edit no more: the cast sees a plain widget there, and the box is left alone.
    if (watched != box_ || !qobject_cast<QLineEdit*>(watched)) return false;
    switch (event->type()) {
        case QEvent::FocusIn:
            clickGaveFocus_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            return false;
        case QEvent::FocusOut:
            // Seen before the box drops its selection on leaving: a caret placed with a key, or a
            // part of the text selected, is the person's editing. With the whole text still
            // selected, the click that brings the focus back is a first click again.
            clickGaveFocus_ = false;
            holdingPress_ = false;
            firstClickTaken_ = false;
            if (!WholeTextSelected(box_)) programSelection_ = false;
            return false;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton || m->modifiers() != Qt::NoModifier) {
                clickGaveFocus_ = false;
                if (m->button() == Qt::LeftButton) programSelection_ = false;  // Shift or Ctrl: a selection by hand
                return false;
            }
            if (!press()) return false;
            event->accept();
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (!holdingPress_) return false;
            // a pointer that trembles during the click does not select a part of the text
            if (event->type() == QEvent::MouseButtonRelease) holdingPress_ = false;
            event->accept();
            return true;
        case QEvent::MouseButtonDblClick:
            holdingPress_ = false;
            programSelection_ = false;  // a word selected by hand
            return false;
        default:
            return false;
    }
}

}  // namespace morv::platform
