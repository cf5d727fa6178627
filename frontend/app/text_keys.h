// text_keys.h - the text-box convention of every dialog, as one event filter a window installs.
//
// When a box gets the focus its text is remembered (SavedText, one slot for the whole program);
// Enter moves to the next box of the window's order and selects its whole text; Esc puts the
// remembered text back and selects it. The Enter and Esc characters never reach the box, and
// never press a button of the window. Some windows also leave a box with the Left and Right
// arrows at the ends of its text. A box in the order that is disabled or hidden is passed over;
// the last box leads back to the first, but the first box has no box before it: Left at its start
// keeps the focus there and selects its text.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>

#include <vector>

namespace morv::app {

class TextKeys : public QObject {
public:
    enum class Enter {
        Plain,     // Enter moves on without touching SavedText
        ReSaving,  // Enter first remembers the box's current text, then moves on
    };

    // Installs the convention on `order`'s boxes, which follow each other in that order. The
    // filter belongs to `window`.
    TextKeys(QWidget* window, std::vector<QLineEdit*> order, Enter enter = Enter::Plain, bool arrows = false);

    // Selects the box's whole text and gives it the focus (so SavedText becomes its text). The
    // text stays selected through a click on the box until the person edits in it
    // (platform::TypeOverBox), so that what is typed next replaces it.
    static void FocusSelectAll(QLineEdit* box);
    // Puts SavedText back into the box and selects it; the focus stays where it is.
    static void RestoreText(QLineEdit* box);
    // Puts a new text into the box as a window refills it. In the box that has the focus (or
    // gets it back when its window is active again) the new text stands wholly selected as the
    // program's selection, so that typing replaces it, and Esc brings it back; a text that does
    // not change leaves the box as it is.
    static void Refill(QLineEdit* box, const QString& text);
    // The program-wide remembered text.
    static QString& SavedText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* neighbour(QLineEdit* box, int step) const;

    std::vector<QLineEdit*> order_;
    Enter enter_;
    bool arrows_;
};

}  // namespace morv::app
