// one_line_box.h - a one-line text box never holds a control character.
//
// Text reaches a box other than by keys: a paste (Ctrl+V, Shift+Insert, the context menu's
// 貼り付け), a middle click (the selection of the X11 desktop), a drop of text, an input method's
// commit, and the program's own setText of a value it loaded. What arrives may be a spreadsheet's
// selection (a row's cells separated by tabs, a column's by line ends) or a line copied with its
// line end. Of an arrival the box keeps
//  - its first line (up to the first line end: CR, LF, VT, FF, U+0085, U+2028, U+2029);
//  - in a box that takes a number, the first cell of that line (up to the first tab), so that
//    a spreadsheet selection puts its first cell into the box;
//  - in a box that takes text (a title, a format, a file name), that line with each tab made a
//    blank;
// and drops any other control character (text::OneLineText, the rule the case file's reader
// keeps too). Blanks stay. The text before and after the place of the arrival stays as it was,
// and the caret stands after what was kept, so the box shows exactly the text the program reads
// from it.
//
// Every QLineEdit of a program linked with the platform library is equipped from one place: an
// application-wide hook, installed as the application starts, equips each line edit as it is
// polished (or first gets an event of the person's), and cleans the text it was given before.
// A box takes a number unless its property "takesText" is true (the forms set it on their text
// boxes) or it belongs to one of Qt's own file, print or page setup dialogs (a file name box). Left alone: a read-only box, which
// shows the value the program holds as it is (the writers refuse a control character in it),
// and a box that has a validator of its own (a spin box's, which refuses such characters).
#pragma once

#include <QString>
#include <QValidator>

class QCoreApplication;
class QLineEdit;

namespace morv::platform {

class OneLineBox : public QValidator {
    Q_OBJECT
public:
    enum class Takes { Number, Text };

    // The text with the arrival that ends at `caret` cleaned as described above; `caret` then
    // stands after what was kept of it. A text without a control character is returned as it is.
    static QString Cleaned(const QString& text, int& caret, Takes takes);

    // What the box takes: text where its property "takesText" is true or it lies in one of Qt's
    // own file, print or page setup dialogs, otherwise a number.
    static Takes TakesOf(const QLineEdit* box);

    // Equips the box (once; a box that has a validator of its own is left to it) and cleans the
    // text it holds.
    static void Equip(QLineEdit* box);

    // Equips every line edit of the application from now on. Called once as the application
    // starts (windows.cpp); a second call does nothing.
    static void EquipEveryBoxOf(QCoreApplication* app);

    State validate(QString& input, int& pos) const override;

private:
    explicit OneLineBox(QLineEdit* box);
    QLineEdit* box_;
};

}  // namespace morv::platform
