// type_over_box.h - a text box whose whole text the program selected for the person to type
// over: the box a failed check returns to, the box Enter moves on to, the soil editor's edit box
// placed over a cell.
//
// A line edit's own mouse press puts the caret where the pointer is and drops the selection, so
// that a click on such a box followed by typing adds to the old text ("1.500" and 4 gives
// "1.5004") where the person meant to replace it. Installed on a box, TypeOverBox takes the first
// click on a box whose text the program selected as a click on the whole value, as an address
// bar or a spreadsheet cell does, and the next click as a text box's own:
//  - while the whole text is still selected as the program selected it (nothing typed, the
//    caret not placed by a key since), the first click on the box leaves it selected;
//  - a click that gives the focus to a box whose text the program selected and that the person
//    has not edited since (reached from another box, back from another window) selects the
//    whole text again, and is the first click;
//  - a box that stands for a cell (Arrival::Cell) takes every click that gives it the focus as
//    a click on the cell: its whole text is selected, whatever was done in it before.
// The next click on the box places the caret where it lands, so that a value can be corrected
// in place; from then the box is an ordinary text box until the program selects it again. The
// focus leaving a box whose selection still stands (a key, another window) makes the click that
// brings it back a first click again. Once the person edits in the box (types, a character
// composed by an input method included, or places the caret with a key) a click places the
// caret likewise. A double click selects a word as usual. Only the left button is handled.
//
// Use: TypeOverBox::Install(box) once (or Install(box, TypeOverBox::Arrival::Cell) for a box
// over a cell), then TypeOverBox::Selected(box) whenever the program selects the box's whole
// text for the person (after giving it the focus). Selected installs the box as a field of a
// dialog when it was not installed before; app::TextKeys::FocusSelectAll calls it.
#pragma once

#include <QLineEdit>
#include <QObject>

namespace morv::platform {

class TypeOverBox : public QObject {
    Q_OBJECT
public:
    enum class Arrival {
        Field,  // a click that gives the focus selects the text only where the program had selected it
        Cell,   // every click that gives the focus selects the whole text: the box is the cell
    };

    // Installs the rule on the box (once; a second call only sets `arrival`). The filter belongs
    // to the box.
    static TypeOverBox* Install(QLineEdit* box, Arrival arrival = Arrival::Field);
    // The program selects the box's whole text for the person to type over, now: selects it (the
    // focus stays where it is) and installs the rule where it is not yet installed.
    static void Selected(QLineEdit* box);
    // True when the box's whole, non-empty text is selected.
    static bool WholeTextSelected(const QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TypeOverBox(QLineEdit* box, Arrival arrival);
    // What a press of the left button does: true when it is kept from the box.
    bool press();

    QLineEdit* box_;
    Arrival arrival_;
    bool programSelection_ = false;  // the program selected the whole text and the person has not edited since
    bool firstClickTaken_ = false;   // a click has kept the program's selection: the next one places the caret
    bool clickGaveFocus_ = false;    // the focus came with a click whose press is still to come
    bool holdingPress_ = false;      // a press kept from the box: its moves and release are too
};

}  // namespace morv::platform
