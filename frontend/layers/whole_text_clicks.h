// whole_text_clicks.h - what a left click does in a text box that the program selects for the
// person, as the layer grid's edit box, which for the person is the cell it stands on.
//
// A click that gives the box the focus (back from another control, a menu or another window)
// leaves its whole text selected, so that what is typed next replaces it, as a click on any
// other cell does; so does a click on the box while its whole text is still selected since the
// program gave it to the person (placed it over a cell, or Esc put its text back). Once the
// person edits in the box (types, pastes, moves the caret with a key), a click places the caret
// as in any text box, so that a value can be corrected in place. Losing the focus ends the
// editing: the next click that brings the person back selects the whole text again.
#pragma once

#include <QObject>

class QLineEdit;

namespace morv::layers {

class WholeTextClicks : public QObject {
public:
    // Watches `box`; belongs to it.
    explicit WholeTextClicks(QLineEdit* box);

    // The program has given the box to the person with its whole text selected: the next click
    // keeps it so.
    void givenWhole() { editing_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    bool editing_ = false;     // the person has edited or placed the caret since the box was given
    bool keptWhole_ = false;   // a press kept the whole text: its moves and release go nowhere
};

}  // namespace morv::layers
