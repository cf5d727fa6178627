// init_dialog.cpp - binds the basic-data dialog's controls to the case.
#include "app/init_dialog.h"

#include <vector>

#include "app/form_setup.h"
#include "app/run_controls.h"
#include "app/text_keys.h"
#include "ui_init_dialog.h"

namespace morv::app {
namespace {

// Checks the option at `index`; an index outside the list (-1, or 3 for a group of three) leaves
// every option as it was, so a stored value the group cannot show selects nothing.
void Choose(const std::vector<QRadioButton*>& options, int index) {
    if (index >= 0 && index < static_cast<int>(options.size())) options[static_cast<std::size_t>(index)]->setChecked(true);
}

// Returns the position of the first checked option, or -1 when none of the group is checked, the
// inverse of Choose.
int Chosen(const std::vector<QRadioButton*>& options) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

InitDialog::InitDialog(CaseData& c, platform::MessageBox& messages, std::function<void()> stepDone, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmINIT>()), case_(c), messages_(messages),
      stepDone_(std::move(stepDone)) {
    ui_->setupUi(this);
    // No owner is given, so the form is a dialog of its parent when it has one.
    SetUpForm(this, "ＭＳ ゴシック", 9);
    // The first and last damping options stand for settings the engine takes but the dialog
    // does not offer any more; a stored one is still shown.
    ui_->optIDAMP_0->setEnabled(false);
    ui_->optIDAMP_3->setEnabled(false);
    new TextKeys(this, {ui_->txtNREV, ui_->txtACG, ui_->txtRHOW, ui_->txtMS, ui_->txtALPHA, ui_->txtBETA});
    const InitFields f = InitFieldsOf(case_);
    Choose({ui_->optISTP_0, ui_->optISTP_1}, f.ISTP);
    Choose({ui_->optKUBC_0, ui_->optKUBC_1, ui_->optKUBC_2}, f.KUBC);
    Choose({ui_->optINDELA_0, ui_->optINDELA_1}, f.INDELA);
    Choose({ui_->optIDAMP_0, ui_->optIDAMP_1, ui_->optIDAMP_2, ui_->optIDAMP_3}, f.IDAMP);
    // Called once the stored damping option is checked and before the toggles are connected, so
    // the Rayleigh boxes match the case from the start.
    enableRayleigh();
    ui_->txtALPHA->setText(Q(f.ALPHA));
    ui_->txtBETA->setText(Q(f.BETA));
    ui_->txtNREV->setText(Q(f.NREV));
    ui_->txtACG->setText(Q(f.ACG));
    ui_->txtRHOW->setText(Q(f.RHOW));
    ui_->txtMS->setText(Q(f.MS));
    // Each option's toggle, checked or unchecked, re-runs enableRayleigh, which only reads the
    // third option and so gives the same result either way.
    for (QRadioButton* o : {ui_->optIDAMP_0, ui_->optIDAMP_1, ui_->optIDAMP_2, ui_->optIDAMP_3})
        connect(o, &QRadioButton::toggled, this, [this] { enableRayleigh(); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { store(); });
}

InitDialog::~InitDialog() = default;

// The formula, alpha and beta controls are usable only while the third damping option (index 2) is
// checked.
void InitDialog::enableRayleigh() {
    const bool on = ui_->optIDAMP_2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblFormula, ui_->lblALPHA, ui_->lblBETA, ui_->txtALPHA, ui_->txtBETA})
        w->setEnabled(on);
}

// Reads the controls back as the case's text and option indices, without checking them;
// StoreInitFields or HoldsUnstoredInput judge the values.
InitFields InitDialog::fields() const {
    InitFields f;
    f.ISTP = Chosen({ui_->optISTP_0, ui_->optISTP_1});
    f.KUBC = Chosen({ui_->optKUBC_0, ui_->optKUBC_1, ui_->optKUBC_2});
    f.INDELA = Chosen({ui_->optINDELA_0, ui_->optINDELA_1});
    f.IDAMP = Chosen({ui_->optIDAMP_0, ui_->optIDAMP_1, ui_->optIDAMP_2, ui_->optIDAMP_3});
    f.NREV = ui_->txtNREV->text().toStdString();
    f.ACG = ui_->txtACG->text().toStdString();
    f.RHOW = ui_->txtRHOW->text().toStdString();
    f.MS = ui_->txtMS->text().toStdString();
    f.ALPHA = ui_->txtALPHA->text().toStdString();
    f.BETA = ui_->txtBETA->text().toStdString();
    return f;
}

// A returned FieldError keeps the dialog open on the named box; no error reports the step done and
// closes it.
void InitDialog::store() { FinishStep(this, StoreInitFields(fields(), case_), messages_, stepDone_); }

bool InitDialog::holdsUnstoredInput() { return HoldsUnstoredInput(fields(), case_); }

// The opener builds the dialog on the session's case with the context's messages, done callback
// and parent.
StepWindowOpener InitDialog::opener() {
    return [](const StepWindowContext& ctx) -> QWidget* {
        return new InitDialog(ctx.session.caseData, ctx.messages, ctx.stepDone, ctx.parent);
    };
}

}  // namespace morv::app
