// frm_wformat.h - frmWFormat "どれをどのくらい表示するのかを決める", the page plan editor.
//
// The window binds WFormatEditor to its controls: the pages box, the clipping option, the page
// steps, the fields of the page (histories, length, scale with "この値で統一する", orientation,
// title), the slot list picNumber(1..20) and the twelve rows of channel buttons with their
// scroll buttons. "作図" unloads it; `unloaded` then tells the viewer.
//
// Keys: every box remembers its text when it gets the focus; Enter moves pages -> histories ->
// length -> scale -> histories with the text selected (the title box has no Enter step); Esc
// restores the remembered text. Histories: Right at the end goes to the length, Down to the
// slot list. Length: Left at the start to the histories, Right at the end to the scale, Down to
// the title. Scale: Left at the start to the length, Down to the title. In the slot list Up and
// Down move the selection and Delete empties the slot.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "histories/th_wformat.h"
#include "platform/qt_dialogs.h"

namespace Ui {
class frmWFormat;
}

namespace morv::histories {

class FrmWFormat : public QWidget {
    Q_OBJECT
public:
    FrmWFormat(const app::CaseData& caseData, report::WavePagePlan& plan, QWidget* parent = nullptr);
    ~FrmWFormat() override;

    // Every activation refreshes the page being edited (slot 1 is selected again).
    void activateEditor();
    // "作図": stores the box being edited, unloads the window and calls `unloaded`.
    void draw();

    WFormatEditor& editor() { return editor_; }
    QLabel* slotBox(int s) const { return slots_[static_cast<std::size_t>(s)]; }
    std::function<void()> unloaded;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    // Stores a box's text into the plan; false when it is refused. A refusal is told once the
    // focus has settled (`tell`: not when the window merely lost the activation): the message
    // stands over the editor, and the box then takes the focus with its text selected, the text
    // as typed (the histories box its remembered text). Until then the editor's commands wait.
    bool store(QLineEdit* box, bool tell = true);
    bool boxKey(QLineEdit* box, int key);
    bool slotKey(int key);

    std::unique_ptr<Ui::frmWFormat> ui_;
    WFormatEditor editor_;
    std::array<QLabel*, WFormatEditor::kSlots + 1> slots_{};
    std::array<std::array<QPushButton*, 6>, WFormatEditor::kRows> buttons_{};
    std::array<QLabel*, WFormatEditor::kRows> rowLabels_{};
    bool hookedHolder_ = false;
    bool unloading_ = false;
    bool telling_ = false;  // a refusal is still to be told: the commands that act on the plan wait
    platform::QtMessageBox messages_{this};
};

}  // namespace morv::histories
