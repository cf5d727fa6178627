// frm_cal_r.cpp - binds the calculator's boxes to the strength calculation and the editor.
#include "calibration/windows/frm_cal_r.h"

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "calibration/strength_calc.h"
#include "platform/windows.h"
#include "text/number_text.h"
#include "ui_frm_cal_r.h"

namespace morv::calibration {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmCalR::frmCalR(const layers::CalRInput& input, layers::CalibrationHost& host, TargetRatios& targets,
                 platform::MessageBox& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmCalR>()), host_(host), targets_(targets),
      messages_(messages) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    app::SetUpForm(this, "ＭＳ ゴシック", 9, host_.owner());  // a dialog of the editor
    ui_->lblTitle->setFont(platform::DesignFont("ＭＳ ゴシック", 12));
    new app::TextKeys(this, {ui_->txtSG, ui_->txtN, ui_->txtSigv, ui_->txtD50, ui_->txtN1, ui_->txtC1,
                             ui_->txtC2, ui_->txtNa, ui_->txtRL, ui_->txtR20, ui_->txtR5});
    ui_->lblTitle->setText(Q(input.title));
    ui_->txtSG->setText(Q(input.Fc));
    ui_->txtN->setText(Q(input.N));
    ui_->txtSigv->setText(Q(input.SigV));
    ui_->txtD50->setText(Q(input.D50));
    ui_->txtR20->setText(Q(input.R20));
    ui_->txtR5->setText(Q(input.R5));
    openedR20_ = ui_->txtR20->text();
    openedR5_ = ui_->txtR5->text();
    connect(ui_->comCal, &QPushButton::clicked, this, [this] { calculate(); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { adopt(); });
    connect(ui_->comCancel, &QPushButton::clicked, this, [this] { finish(); });
    host_.aidOpened();
}

frmCalR::~frmCalR() = default;

void frmCalR::calculate() {
    StrengthInputs in;
    in.N = ui_->txtN->text().toStdString();
    in.Sigv = ui_->txtSigv->text().toStdString();
    in.Fc = ui_->txtSG->text().toStdString();
    in.D50 = ui_->txtD50->text().toStdString();
    in.gravelly = ui_->optDo_1->isChecked();
    const StrengthResult r = CalculateStrength(in);
    ui_->txtN1->setText(Q(r.N1));
    ui_->txtC1->setText(Q(r.C1));
    ui_->txtC2->setText(Q(r.C2));
    ui_->txtNa->setText(Q(r.Na));
    ui_->txtRL->setText(Q(r.RL));
    ui_->txtR20->setText(Q(r.R20));
    ui_->txtR5->setText(Q(r.R5));
    if (r.R20value) targets_.R20 = *r.R20value;
}

// The boxes' texts are adopted as they stand (four decimals after a calculation); a box that
// shows no result or holds a number beyond single precision is refused, named and focused, and
// the dialog stays open with the layer untouched.
void frmCalR::adopt() {
    const std::string R20 = ui_->txtR20->text().toStdString(), R5 = ui_->txtR5->text().toStdString();
    if (const std::optional<StrengthRefusal> why = CheckStrengthAdoption(R20, R5)) {
        messages_.inform(why->message);
        app::TextKeys::FocusSelectAll(why->r5 ? ui_->txtR5 : ui_->txtR20);
        return;
    }
    host_.adoptStrength(AidNumber(R20), AidNumber(R5));
    finish();
}

bool frmCalR::holdsUnstoredInput() { return ui_->txtR20->text() != openedR20_ || ui_->txtR5->text() != openedR5_; }

void frmCalR::finish() {
    host_.aidClosed();
    platform::CloseWindow(this);
}

}  // namespace morv::calibration
