// depth_scale_dialog.cpp - frmDScl bound to DepthScaleEdit.
#include "resultwin/depth_scale_dialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

#include "app/text_keys.h"
#include "platform/windows.h"
#include "ui_depth_scale_dialog.h"

namespace morv::resultwin {

FrmDScl::FrmDScl(const app::CaseData& caseData, report::DepthScale& depth, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::frmDScl>()), messages_(this), edit_(caseData, depth, messages_) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    setFixedSize(size());
    platform::CenterWindow(this);
    platform::RefuseCloseBox(this);
    edit_.Load();
    edit_.Activate();
    showEdit();
    // Enter moves on to the next box, Esc puts back the text a box had when it got the focus.
    new app::TextKeys(this, {ui_->txtDmin, ui_->txtDmax, ui_->txtDScl});

    // Each box is taken when its editing finishes (Enter or the focus leaving it).
    connect(ui_->txtDmin, &QLineEdit::editingFinished, this, [this] { change([this] { edit_.MinFinished(); }); });
    connect(ui_->txtDmax, &QLineEdit::editingFinished, this, [this] { change([this] { edit_.MaxFinished(); }); });
    connect(ui_->txtDScl, &QLineEdit::editingFinished, this, [this] { change([this] { edit_.LengthFinished(); }); });
    auto option = [this](QRadioButton* b, std::function<void()> select) {
        connect(b, &QRadioButton::toggled, this, [this, select](bool on) {
            if (on) change(select);
        });
    };
    option(ui_->optDsc_0, [this] { edit_.SelectRangeMode(0); });
    option(ui_->optDsc_1, [this] { edit_.SelectRangeMode(1); });
    option(ui_->optDfmt_0, [this] { edit_.SelectDivision(0); });
    option(ui_->optDfmt_1, [this] { edit_.SelectDivision(1); });
    // "適用" has no action: the scale is written on closing.
    connect(ui_->comClose, &QPushButton::clicked, this, &FrmDScl::closeDialog);
    connect(ui_->comCansel, &QPushButton::clicked, this, &FrmDScl::cancelDialog);
}

// A window that goes while one of its boxes has the focus closes first and takes the focus
// from the box, whose editing then finishes: the dialog, half gone, must not take it.
FrmDScl::~FrmDScl() {
    for (QLineEdit* box : findChildren<QLineEdit*>()) disconnect(box, nullptr, this, nullptr);
}

bool FrmDScl::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activateDialog();
    return QWidget::event(e);
}

void FrmDScl::activateDialog() {
    edit_.Activate();
    showEdit();
}

void FrmDScl::change(const std::function<void()>& step) {
    takeBoxes();
    step();
    showEdit();
}

void FrmDScl::takeBoxes() {
    edit_.minText = ui_->txtDmin->text().toStdString();
    edit_.maxText = ui_->txtDmax->text().toStdString();
    edit_.lengthText = ui_->txtDScl->text().toStdString();
}

void FrmDScl::showEdit() {
    const QSignalBlocker b0(ui_->optDsc_0), b1(ui_->optDsc_1), b2(ui_->optDfmt_0), b3(ui_->optDfmt_1);
    // The box that has the focus shows a new value selected, to be typed over; one whose text
    // stays keeps its selection (the dialog is activated again when a message goes).
    app::TextKeys::Refill(ui_->txtDmin, QString::fromStdString(edit_.minText));
    app::TextKeys::Refill(ui_->txtDmax, QString::fromStdString(edit_.maxText));
    app::TextKeys::Refill(ui_->txtDScl, QString::fromStdString(edit_.lengthText));
    (edit_.rangeMode() == 1 ? ui_->optDsc_1 : ui_->optDsc_0)->setChecked(true);
    (edit_.division() == 1 ? ui_->optDfmt_1 : ui_->optDfmt_0)->setChecked(true);
    ui_->optDsc_0->setEnabled(edit_.depthRangeEnabled());
    ui_->optDfmt_1->setEnabled(edit_.equalDivisionEnabled());
}

void FrmDScl::closeDialog() {
    takeBoxes();
    const bool written = edit_.Close();
    showEdit();
    if (written) {
        platform::CloseWindow(this);
        return;
    }
    // The box at fault takes the focus with its text selected, to be typed over.
    switch (edit_.refused()) {
        case DepthScaleEdit::Box::Top: app::TextKeys::FocusSelectAll(ui_->txtDmin); break;
        case DepthScaleEdit::Box::Bottom: app::TextKeys::FocusSelectAll(ui_->txtDmax); break;
        case DepthScaleEdit::Box::Length: app::TextKeys::FocusSelectAll(ui_->txtDScl); break;
        case DepthScaleEdit::Box::None: break;
    }
}

void FrmDScl::cancelDialog() { platform::CloseWindow(this); }

}  // namespace morv::resultwin
