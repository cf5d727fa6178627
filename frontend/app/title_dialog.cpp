// title_dialog.cpp - binds the title dialog's controls to the case.
#include "app/title_dialog.h"

#include "app/form_setup.h"
#include "app/run_controls.h"
#include "app/text_keys.h"
#include "ui_title_dialog.h"

namespace morv::app {

// Builds the form, then fills the controls from TitleFieldsOf(case_). TextKeys, owned by this
// widget, links the three text boxes in the order title, IRNM, IRVMAX, so Enter in IRVMAX leads
// back to the title. Close only stores; the checkboxes are not in the Enter order.
TitleDialog::TitleDialog(CaseData& c, platform::MessageBox& messages, std::function<void()> stepDone, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmTITLE>()), case_(c), messages_(messages),
      stepDone_(std::move(stepDone)) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ ゴシック", 9);
    new TextKeys(this, {ui_->txtTITLE, ui_->txtIRNM, ui_->txtIRVMAX});
    const TitleFields f = TitleFieldsOf(case_);
    ui_->txtTITLE->setText(QString::fromStdString(f.TITLE));
    ui_->chkIRCAL->setChecked(f.IRCALChecked);
    ui_->chkIPHI->setChecked(f.IPHIChecked);
    ui_->txtIRNM->setText(QString::fromStdString(f.IRNM));
    ui_->txtIRVMAX->setText(QString::fromStdString(f.IRVMAX));
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { store(); });
}

TitleDialog::~TitleDialog() = default;

// Reads what the controls show right now. store() and holdsUnstoredInput() both use it, so what is
// stored and what counts as unstored input come from the same reading.
TitleFields TitleDialog::fields() const {
    TitleFields f;
    f.TITLE = ui_->txtTITLE->text().toStdString();
    f.IRCALChecked = ui_->chkIRCAL->isChecked();
    f.IPHIChecked = ui_->chkIPHI->isChecked();
    f.IRNM = ui_->txtIRNM->text().toStdString();
    f.IRVMAX = ui_->txtIRVMAX->text().toStdString();
    return f;
}

// StoreTitleFields writes the fields into the case, and its result goes to FinishStep together
// with the message box and the step callback.
void TitleDialog::store() { FinishStep(this, StoreTitleFields(fields(), case_), messages_, stepDone_); }

bool TitleDialog::holdsUnstoredInput() { return HoldsUnstoredInput(fields(), case_); }

// Each call of the returned opener builds a new dialog over the session's case data, placed under
// the context's parent.
StepWindowOpener TitleDialog::opener() {
    return [](const StepWindowContext& ctx) -> QWidget* {
        return new TitleDialog(ctx.session.caseData, ctx.messages, ctx.stepDone, ctx.parent);
    };
}

}  // namespace morv::app
