// frm_wformat.cpp - the page plan editor bound to its controls.
#include "histories/frm_wformat.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "platform/draw_surface.h"
#include "platform/windows.h"
#include "ui_frm_wformat.h"

namespace morv::histories {

namespace {

using app::TextKeys;

constexpr int kDigits[6] = {1, 8, 3, 4, 5, 7};  // comA, comV, comD, comSTR, comSTN, comPWP
const char* const kButtonNames[6] = {"comA", "comV", "comD", "comSTR", "comSTN", "comPWP"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Paint(QLabel* box, bool marked) {
    QPalette p = box->palette();
    const platform::Rgb bg = platform::StandardColor(marked ? 1 : 15);
    const platform::Rgb fg = platform::StandardColor(marked ? 15 : 0);
    p.setColor(QPalette::Window, QColor(platform::RedOf(bg), platform::GreenOf(bg), platform::BlueOf(bg)));
    p.setColor(QPalette::WindowText, QColor(platform::RedOf(fg), platform::GreenOf(fg), platform::BlueOf(fg)));
    box->setPalette(p);
}

}  // namespace

FrmWFormat::FrmWFormat(const app::CaseData& caseData, report::WavePagePlan& plan, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmWFormat>()), editor_(caseData, plan) {
    ui_->setupUi(this);
    for (int s = 1; s <= WFormatEditor::kSlots; ++s) {
        QLabel* box = findChild<QLabel*>(QStringLiteral("picNumber_%1").arg(s));
        slots_[static_cast<std::size_t>(s)] = box;
        box->installEventFilter(this);
        box->setAutoFillBackground(true);
    }
    for (int b = 0; b < WFormatEditor::kRows; ++b) {
        rowLabels_[static_cast<std::size_t>(b)] = findChild<QLabel*>(QStringLiteral("lblTitl_%1").arg(b));
        for (int c = 0; c < 6; ++c) {
            QPushButton* button = findChild<QPushButton*>(QStringLiteral("%1_%2").arg(kButtonNames[c]).arg(b));
            buttons_[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)] = button;
            const int digit = kDigits[c];
            connect(button, &QPushButton::clicked, this, [this, b, digit] {
                if (telling_) return;
                editor_.AssignChannel(b, digit);
                refresh();
                slots_[static_cast<std::size_t>(editor_.PlanSlot)]->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    app::UseDesignNames(this);
    setFont(platform::DesignFont("ＭＳ Ｐゴシック", 9));
    resize(platform::TwipsToPixels(9615) - 8, platform::TwipsToPixels(9300) - 32);
    setFixedSize(size());
    platform::RefuseCloseBox(this);
    setAttribute(Qt::WA_DeleteOnClose);

    for (QLineEdit* box : {ui_->txtNP, ui_->txtNWP, ui_->txtXscl, ui_->txtYscl, ui_->txtPTitl}) box->installEventFilter(this);
    ui_->txtNP->setText(Q(editor_.PagesText()));

    connect(ui_->comDraw, &QPushButton::clicked, this, &FrmWFormat::draw);
    connect(ui_->comCancel, &QPushButton::clicked, this, [this] { hide(); });
    connect(ui_->comNext, &QPushButton::clicked, this, [this] {
        if (telling_) return;
        if (editor_.NextPage()) refresh();
        TextKeys::FocusSelectAll(ui_->txtNWP);
    });
    connect(ui_->comBefore, &QPushButton::clicked, this, [this] {
        if (telling_) return;
        if (editor_.PreviousPage()) refresh();
        TextKeys::FocusSelectAll(ui_->txtNWP);
    });
    connect(ui_->comDEL, &QPushButton::clicked, this, [this] {
        if (telling_) return;
        editor_.DeleteSlot();
        refresh();
    });
    const std::pair<QPushButton*, int> scrolls[] = {
        {ui_->comUP, -1}, {ui_->comUP2, -WFormatEditor::kRows}, {ui_->comDOWN, 1}, {ui_->comDOWN2, WFormatEditor::kRows}};
    for (const auto& [button, delta] : scrolls)
        connect(button, &QPushButton::clicked, this, [this, delta = delta] {
            if (telling_) return;
            editor_.ScrollRows(delta);
            refresh();
        });
    connect(ui_->chkALL, &QCheckBox::clicked, this, [this](bool checked) {
        if (telling_) return refresh();
        editor_.SetUnify(checked);
        if (checked) editor_.StoreScale(ui_->txtYscl->text().toStdString());
        refresh();
    });
    connect(ui_->chkOver, &QCheckBox::clicked, this, [this](bool checked) {
        if (telling_) return refresh();
        editor_.StoreClip(checked);
    });
    connect(ui_->optOrient_1, &QRadioButton::clicked, this, [this] {
        if (telling_) return refresh();
        editor_.StoreOrient(1);
    });
    connect(ui_->optOrient_2, &QRadioButton::clicked, this, [this] {
        if (telling_) return refresh();
        editor_.StoreOrient(2);
    });
    activateEditor();
}

FrmWFormat::~FrmWFormat() = default;

void FrmWFormat::activateEditor() {
    editor_.ShowPage();
    refresh();
    // The focus may have come back into a box before the activation refilled it (a click into
    // the editor as a child of the results frame): Esc there puts back what the box shows now,
    // the value of the page and slot selected again, never the text typed for another slot.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && box->hasFocus()) TextKeys::SavedText() = box->text();
}

void FrmWFormat::draw() {
    // a refused entry keeps the editor open: the plan is drawn once every box holds what it shows
    if (telling_) return;
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && !store(box)) return;
    unloading_ = true;
    auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
    platform::CloseWindow(this);
    if (holder) holder->close();
    if (unloaded) unloaded();
}

void FrmWFormat::refresh() {
    const WFormatEditor& e = editor_;
    ui_->fraFormat->setTitle(Q(e.FrameCaption()));
    ui_->comBefore->setVisible(e.BeforeVisible());
    ui_->comBefore->setText(Q(e.BeforeCaption()));
    ui_->comNext->setVisible(e.NextVisible());
    ui_->comNext->setText(Q(e.NextCaption()));
    // The box that has the focus shows a new value selected, to be typed over (the activation
    // selects slot 1 again, leaving a count shows the page again); one whose text stays keeps its
    // selection (the editor is activated again when a message goes).
    TextKeys::Refill(ui_->txtNWP, Q(e.WavesText()));
    TextKeys::Refill(ui_->txtXscl, Q(e.LengthText()));
    TextKeys::Refill(ui_->txtYscl, Q(e.ScaleText()));
    TextKeys::Refill(ui_->txtPTitl, Q(e.TitleText()));
    (e.Orient() == 2 ? ui_->optOrient_2 : ui_->optOrient_1)->setChecked(true);
    ui_->chkOver->setChecked(e.Clip());
    ui_->chkALL->setChecked(e.Unify());
    ui_->comDEL->setEnabled(e.DeleteEnabled());
    for (int s = 1; s <= WFormatEditor::kSlots; ++s) {
        QLabel* box = slots_[static_cast<std::size_t>(s)];
        box->setText(Q(e.SlotText(s)));
        Paint(box, s == e.MarkedSlot);
    }
    int baseRow = -1;
    for (int b = 0; b < WFormatEditor::kRows; ++b) {
        const WFormatEditor::Row& r = e.RowAt(b);
        QLabel* label = rowLabels_[static_cast<std::size_t>(b)];
        label->setVisible(r.visible);
        label->setText(Q(r.label));
        const bool shown[6] = {r.acc, r.vel, r.dis, r.strs, r.strn, r.pwpr};
        for (int c = 0; c < 6; ++c) buttons_[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)]->setVisible(shown[c]);
        if (r.visible && !r.strs) baseRow = b;
    }
    ui_->lblAbsDis->setVisible(e.BaseNoteVisible());
    // The note stands on the base row, right of its displacement button, where the buttons
    // that the base row does not offer would be.
    if (baseRow >= 0) ui_->lblAbsDis->move(ui_->lblAbsDis->x(), rowLabels_[static_cast<std::size_t>(baseRow)]->y());
}

bool FrmWFormat::store(QLineEdit* box, bool tell) {
    const std::string text = box->text().toStdString();
    bool ok = true;
    if (box == ui_->txtNP) {
        ok = editor_.StorePages(text);
        if (ok) box->setText(Q(editor_.PagesText()));
    } else if (box == ui_->txtNWP) {
        ok = editor_.StoreWaves(text);
    } else if (box == ui_->txtXscl) {
        ok = editor_.StoreLength(text);
    } else if (box == ui_->txtYscl) {
        ok = editor_.StoreScale(text);
    } else if (box == ui_->txtPTitl) {
        editor_.StoreTitle(text);
    } else {
        return true;
    }
    if (ok) {
        if (box == ui_->txtNP || box == ui_->txtNWP) refresh();
        return true;
    }
    // The histories box gets its text from before the entry back; the others keep what was
    // typed, for the second try.
    if (box == ui_->txtNWP) TextKeys::RestoreText(box);
    if (!tell || telling_) return false;
    // Told once the focus has moved on (a message box opened from a focus change would take part
    // in it), over the editor; then the box at fault in focus, its text selected.
    telling_ = true;
    const std::string message = editor_.Refusal();
    const QString shown = box->text();
    QTimer::singleShot(0, this, [this, box, message, shown] {
        messages_.inform(message);
        telling_ = false;
        refresh();
        if (box == ui_->txtNP || box == ui_->txtNWP) box->setText(shown);
        TextKeys::FocusSelectAll(box);
    });
    return false;
}

bool FrmWFormat::boxKey(QLineEdit* box, int key) {
    const bool atStart = box->cursorPosition() == 0 && !box->hasSelectedText();
    const bool atEnd = box->cursorPosition() == box->text().size() && !box->hasSelectedText();
    QLineEdit* next = nullptr;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (box == ui_->txtNP) next = ui_->txtNWP;
            else if (box == ui_->txtNWP) next = ui_->txtXscl;
            else if (box == ui_->txtXscl) next = ui_->txtYscl;
            else if (box == ui_->txtYscl) next = ui_->txtNWP;
            if (next) TextKeys::FocusSelectAll(next);
            return true;
        case Qt::Key_Escape:
            if (box != ui_->txtPTitl) TextKeys::RestoreText(box);
            return true;
        case Qt::Key_Right:
            if (box == ui_->txtNWP && atEnd) next = ui_->txtXscl;
            else if (box == ui_->txtXscl && atEnd) next = ui_->txtYscl;
            break;
        case Qt::Key_Left:
            if (box == ui_->txtXscl && atStart) next = ui_->txtNWP;
            else if (box == ui_->txtYscl && atStart) next = ui_->txtXscl;
            break;
        case Qt::Key_Down:
            if (box == ui_->txtNWP) {
                slots_[1]->setFocus(Qt::OtherFocusReason);
                editor_.SelectSlot(1);
                refresh();
                return true;
            }
            if (box == ui_->txtXscl || box == ui_->txtYscl) next = ui_->txtPTitl;
            break;
        default:
            break;
    }
    if (!next) return false;
    TextKeys::FocusSelectAll(next);
    return true;
}

bool FrmWFormat::slotKey(int key) {
    switch (key) {
        case Qt::Key_Up: editor_.SlotUp(); break;
        case Qt::Key_Down: editor_.SlotDown(); break;
        case Qt::Key_Delete: editor_.SlotDelete(); break;
        default: return false;
    }
    refresh();
    return true;
}

bool FrmWFormat::eventFilter(QObject* watched, QEvent* event) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        switch (event->type()) {
            case QEvent::FocusIn:
                TextKeys::SavedText() = box->text();
                return false;
            case QEvent::FocusOut: {
                // a window that merely loses the activation (to a message, another window) has
                // the box checked silently: a refusal is told when the box is left in it
                const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                if (!unloading_) store(box, why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason);
                return false;
            }
            case QEvent::ShortcutOverride: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                    event->accept();
                    return true;
                }
                return false;
            }
            case QEvent::KeyPress:
                return boxKey(box, static_cast<QKeyEvent*>(event)->key());
            default:
                return false;
        }
    }
    for (int s = 1; s <= WFormatEditor::kSlots; ++s) {
        if (watched != slots_[static_cast<std::size_t>(s)]) continue;
        if (telling_) return false;
        if (event->type() == QEvent::FocusIn) {
            editor_.SelectSlot(s);
            refresh();
        } else if (event->type() == QEvent::KeyPress) {
            return slotKey(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmWFormat::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && isWindow()) activateEditor();
    return QWidget::event(e);
}

void FrmWFormat::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (hookedHolder_) return;
    if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        hookedHolder_ = true;
        connect(holder, &QMdiSubWindow::aboutToActivate, this, &FrmWFormat::activateEditor);
    }
}

}  // namespace morv::histories
