// frm_karvel2.cpp - binds the element-simulation dialog's controls to Karvel2Form, the
// simulation and the resistance curve.
#include "calibration/windows/frm_karvel2.h"

#include <QEvent>

#include <algorithm>

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "platform/documents_folder.h"
#include "text/number_text.h"
#include "platform/windows.h"
#include "ui_frm_karvel2.h"

namespace morv::calibration {

frmKarvel2::frmKarvel2(const layers::KarvelInput& input, layers::CalibrationHost& host, TargetRatios& targets,
                       platform::MessageBox& messages, std::filesystem::path folder, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmKarvel2>()), host_(host), targets_(targets),
      messages_(messages), folder_(std::move(folder)) {
    ui_->setupUi(this);
    // Closing deletes the dialog, and that clears CalibrationDialogs::lastShown.
    setAttribute(Qt::WA_DeleteOnClose);
    app::SetUpForm(this, "ＭＳ ゴシック", 9, host_.owner());  // a dialog of the editor
    std::vector<QLineEdit*> ring;
    // The Enter ring holds the boxes from TxtSimTitle through txtTauinc, so txtGAMLIQ, the last
    // box, is not part of it.
    for (int b = 0; b < Karvel2Form::kRingSize; ++b) ring.push_back(boxAt(b));
    new app::TextKeys(this, ring, app::TextKeys::Enter::ReSaving, true);
    // Focus leaving either target box is caught in eventFilter so that the amplitude range can
    // follow the new targets.
    ui_->TxtR05->installEventFilter(this);
    ui_->txtR20->installEventFilter(this);

    form_.load(input);
    showForm(form_);
    // This is taken after load, so holdsUnstoredInput compares against exactly what adopting would
    // have written at opening.
    opened_ = form_.adopted();

    // IPHI affects no other control, so the form is not shown again.
    connect(ui_->optIPHI_0, &QRadioButton::clicked, this, [this] { form_.IPHI = 0; });
    connect(ui_->optIPHI_1, &QRadioButton::clicked, this, [this] { form_.IPHI = 1; });
    const std::pair<QRadioButton*, int> iliq[] = {{ui_->optILIQ_0, 0}, {ui_->optILIQ_1, 1}, {ui_->optILIQ_2, 2}};
    for (auto [button, index] : iliq)
        connect(button, &QRadioButton::clicked, this, [this, index = index] {
            // The boxes go into form_ first, because showForm rewrites every box from form_ and
            // would otherwise drop anything typed since the last take; chooseILIQ may also set the
            // strain box to 3.75 and show or hide it.
            take();
            form_.chooseILIQ(index);
            showForm(form_);
        });
    connect(ui_->comSimSamp, &QPushButton::clicked, this, [this] { sample(); });
    connect(ui_->CalKarvel2, &QPushButton::clicked, this, [this] { compute(); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { adopt(); });
    connect(ui_->comCansel, &QPushButton::clicked, this, [this] { finish(); });
    host_.aidOpened();
}

frmKarvel2::~frmKarvel2() = default;

QLineEdit* frmKarvel2::boxAt(int b) const {
    // The array follows the Box order, so a Box value used as b gives its own widget; b must lie
    // in 0..kBoxCount-1.
    QLineEdit* const boxes[Karvel2Form::kBoxCount] = {
        ui_->TxtSimTitle, ui_->TxtBp,     ui_->TxtBu,      ui_->TxtKappa,    ui_->TxtTheta, ui_->TxtFai,
        ui_->TxtR05,      ui_->txtR20,    ui_->TxtG0,      ui_->TxtSm,       ui_->txtSigv,  ui_->txtNEND,
        ui_->TxtAmpMax,   ui_->TxtAmpMini, ui_->txtTauinc, ui_->txtGAMLIQ};
    return boxes[b];
}

// The form's state onto the controls.
void frmKarvel2::showForm(const Karvel2Form& f) {
    for (int b = 0; b < Karvel2Form::kBoxCount; ++b) boxAt(b)->setText(QString::fromStdString(f.box[b]));
    (f.IPHI == 1 ? ui_->optIPHI_1 : ui_->optIPHI_0)->setChecked(true);
    (f.NSUB == 0 ? ui_->optNSUB_0 : ui_->optNSUB_1)->setChecked(true);
    QRadioButton* const iliq[] = {ui_->optILIQ_0, ui_->optILIQ_1, ui_->optILIQ_2};
    // A code outside 0..2 checks the nearest button.
    iliq[std::clamp<int>(f.ILIQ, 0, 2)]->setChecked(true);
    ui_->lblGAMLIQ->setVisible(f.strainBoxShown);
    ui_->txtGAMLIQ->setVisible(f.strainBoxShown);
}

// The boxes' texts into the form.
void frmKarvel2::take() {
    for (int b = 0; b < Karvel2Form::kBoxCount; ++b) form_.box[b] = boxAt(b)->text().toStdString();
}

bool frmKarvel2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == ui_->TxtR05 || watched == ui_->txtR20)) {
        take();
        // When the box's number equals the shared target, leftTargetBox leaves the range as it
        // was, and both amplitude boxes are refilled with unchanged text.
        form_.leftTargetBox(watched == ui_->TxtR05 ? Karvel2Form::TxtR05 : Karvel2Form::txtR20, targets_);
        // the box the focus went to may be one of the two: its new value stands selected
        app::TextKeys::Refill(ui_->TxtAmpMax, QString::fromStdString(form_.box[Karvel2Form::TxtAmpMax]));
        app::TextKeys::Refill(ui_->TxtAmpMini, QString::fromStdString(form_.box[Karvel2Form::TxtAmpMini]));
    }
    // The event is never consumed, so the line edit still gets its focus-out.
    return QWidget::eventFilter(watched, event);
}

void frmKarvel2::sample() {
    // Answering no leaves the boxes, the curve and the result file as they were.
    if (!messages_.askYesNo("現在表示されているデータが全て入れ替わります．よろしいですか？")) return;
    form_.sample();
    showForm(form_);
    // The sample is computed straight away, so the curve and the result file match it.
    compute();
}

void frmKarvel2::compute() {
    take();
    // prepare may already have written the boxes' R05 and R20 into targets_ before a later check
    // refuses.
    Karvel2Form::Prepared p = form_.prepare(targets_);
    if (!p.inputs) {
        messages_.inform(p.message);
        // The refused box gets the focus with its text selected; points_ and the plot keep the
        // last run.
        app::TextKeys::FocusSelectAll(boxAt(p.focus));
        return;
    }
    {
        // The block limits the hourglass to the computation alone, not the redraw.
        platform::Hourglass hourglass;
        // a current folder that has gone cannot take the result file: the message names it
        points_ = ComputeResistance(*p.inputs, folder_.empty() ? platform::CurrentFolder() : folder_, messages_);
    }
    // The options and criterion the run actually used go back into form_, and adopting writes
    // those.
    form_.ranWith(*p.inputs);
    redraw();
}

// The resistance curve against the targets of the R5 and R20 boxes.
void frmKarvel2::redraw() {
    // The targets are read from the boxes as they stand; text with no leading number reads 0.
    targets_.R05 = static_cast<float>(text::leadingNumber(ui_->TxtR05->text().toStdString()));
    targets_.R20 = static_cast<float>(text::leadingNumber(ui_->txtR20->text().toStdString()));
    const ResistanceCurveLayout l = LayoutResistanceCurve(points_, targets_.R05, targets_.R20);
    ui_->picSim->clear();
    ui_->picSim->setUnits(ResistanceCurveUnits(l));
    DrawResistanceCurve(l, ui_->picSim->surface());
    ui_->Xmin->setText(QString::fromStdString(l.xMin));
    ui_->Xmax->setText(QString::fromStdString(l.xMax));
    ui_->Ymin->setText(QString::fromStdString(l.yMin));
    ui_->Ymax->setText(QString::fromStdString(l.yMax));
}

void frmKarvel2::adopt() {
    take();
    // Only a Bp or Bu that is not finite is refused; the dialog stays open and the row is
    // untouched.
    if (const auto refusal = form_.adoptionRefusal()) {
        messages_.inform(refusal->message);
        app::TextKeys::FocusSelectAll(boxAt(refusal->focus));
        return;
    }
    host_.adoptSimulation(form_.adopted());
    finish();
}

bool frmKarvel2::holdsUnstoredInput() {
    // take() first, so text typed since the last take is counted.
    take();
    return !(form_.adopted() == opened_);
}

void frmKarvel2::finish() {
    // This pairs with aidOpened in the constructor; adopting and both buttons all end here.
    host_.aidClosed();
    platform::CloseWindow(this);
}

}  // namespace morv::calibration
