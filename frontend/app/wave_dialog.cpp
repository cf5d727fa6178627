// wave_dialog.cpp - binds the input-motion dialog's controls to its logic.
#include "app/wave_dialog.h"

#include <QRadioButton>

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "app/wave_preview.h"
#include "platform/draw_picture_box.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "ui_wave_dialog.h"

namespace morv::app {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

// With no file dialog given, the window makes its own QtFileDialog in ownFiles_ and files_ refers
// to that one. Otherwise ownFiles_ stays null and files_ refers to the caller's dialog. Qt::Window
// makes it a window of its own even though it has a parent.
WaveDialog::WaveDialog(CaseData& c, WavePreviewMemory& memory, platform::MessageBox& messages,
                       platform::FileDialog* files, const std::string& installFolder, std::function<void()> stepDone,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmWAVE>()), logic_(c, memory, messages, installFolder),
      messages_(messages), ownFiles_(files ? nullptr : std::make_unique<platform::QtFileDialog>(this)),
      files_(files ? *files : *ownFiles_), stepDone_(std::move(stepDone)) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ ゴシック", 9);
    // The checkbox stays hidden, but fillControls and readControls still carry its value through
    // the boxes.
    ui_->chkIFGPRT->setVisible(false);
    // Enter moves through these eight boxes in this order. txtLDTTL is not in the order, so this
    // filter does not handle its keys.
    new TextKeys(this, {ui_->txtNDATA, ui_->txtDT, ui_->txtTEND, ui_->txtPMUL, ui_->txtPMAX, ui_->txtFORMT, ui_->txtNSKP,
                        ui_->txtIWDIV});
    // the picture keeps its drawing until the next preview clears it
    const QColor bg = palette().color(QPalette::Window);
    // The picture takes the window's background colour, and clear() paints it before any preview
    // is drawn.
    ui_->picWave->setBackground(platform::MakeRgb(bg.red(), bg.green(), bg.blue()));
    ui_->picWave->clear();
    // The logic calls this for each preview: it sets the plan's units, wipes the old drawing, then
    // draws the buffer.
    logic_.setDrawer([this](const WavePreviewPlan& plan, const WaveBuffer& buffer) {
        ui_->picWave->setUnits(WavePreviewUnits(plan));
        ui_->picWave->clear();
        DrawWavePreview(ui_->picWave->surface(), plan, buffer);
    });
    logic_.setClearer([this] { ui_->picWave->clear(); });
    // fillControls followed by readControls normalises the boxes to what the controls can show.
    // For example, a kind of 7 checks the first radio and reads back as 1. The snapshot below is
    // taken after this, so holdsUnstoredInput compares against the normalised values and not
    // against values the controls could never hold.
    logic_.load();
    fillControls();
    readControls();
    opened_ = logic_.boxes;
    openedFolder_ = logic_.waveFolder;
    openedPath_ = logic_.wavePath;

    for (QRadioButton* o : {ui_->optKIND_1, ui_->optKIND_2, ui_->optKIND_3, ui_->optKIND_4})
        connect(o, &QRadioButton::clicked, this, [this] { showKindControls(); });
    connect(ui_->comWaveFile, &QPushButton::clicked, this, [this] { chooseFile(); });
    // Reads first so the logic sees the typed text, then shows whatever sampleData wrote into the
    // boxes.
    connect(ui_->comSampl, &QPushButton::clicked, this, [this] {
        readControls();
        logic_.sampleData();
        fillControls();
    });
    // After a preview, the box the result names gets the focus with its text selected.
    connect(ui_->comWView, &QPushButton::clicked, this, [this] {
        readControls();
        const WavePreviewResult r = logic_.preview();
        fillControls();
        focusBox(r.focus);
    });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] { storeAndClose(); });
    // Cancel closes without storing and without calling stepDone_.
    connect(ui_->comCansel, &QPushButton::clicked, this, [this] { platform::CloseWindow(this); });
}

WaveDialog::~WaveDialog() = default;

void WaveDialog::fillControls() {
    const WaveDialogBoxes& b = logic_.boxes;
    QRadioButton* kinds[] = {ui_->optKIND_1, ui_->optKIND_2, ui_->optKIND_3, ui_->optKIND_4};
    // A kind outside 1..4 checks the first radio.
    kinds[b.kind >= 1 && b.kind <= 4 ? b.kind - 1 : 0]->setChecked(true);
    ui_->chkIFGPRT->setChecked(b.ifgprt != 0);
    ui_->txtNDATA->setText(Q(b.ndata));
    ui_->txtDT->setText(Q(b.dt));
    ui_->txtTEND->setText(Q(b.tend));
    ui_->txtPMUL->setText(Q(b.pmul));
    ui_->txtPMAX->setText(Q(b.pmax));
    ui_->txtFORMT->setText(Q(b.formt));
    ui_->txtNSKP->setText(Q(b.nskp));
    ui_->txtIWDIV->setText(Q(b.iwdiv));
    ui_->txtLDTTL->setText(Q(b.ldttl));
    // setChecked does not emit clicked, so the kind-dependent controls are updated here directly.
    showKindControls();
}

void WaveDialog::readControls() {
    WaveDialogBoxes& b = logic_.boxes;
    // The highest checked kind wins, and no checked radio reads as kind 1.
    b.kind = ui_->optKIND_4->isChecked() ? 4 : ui_->optKIND_3->isChecked() ? 3 : ui_->optKIND_2->isChecked() ? 2 : 1;
    b.ifgprt = ui_->chkIFGPRT->isChecked() ? 1 : 0;
    b.ndata = S(ui_->txtNDATA->text());
    b.dt = S(ui_->txtDT->text());
    b.tend = S(ui_->txtTEND->text());
    b.pmul = S(ui_->txtPMUL->text());
    b.pmax = S(ui_->txtPMAX->text());
    b.formt = S(ui_->txtFORMT->text());
    b.nskp = S(ui_->txtNSKP->text());
    b.iwdiv = S(ui_->txtIWDIV->text());
    b.ldttl = S(ui_->txtLDTTL->text());
}

void WaveDialog::showKindControls() {
    // Only 4 or 1 is passed, so kinds 2 and 3 get the same controls as kind 1.
    const WaveKindControls k = KindControls(ui_->optKIND_4->isChecked() ? 4 : 1);
    ui_->lblPMUL->setText(Q(k.pmulLabel));
    ui_->lblPMAX->setText(Q(k.pmaxLabel));
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblFORMT, ui_->txtFORMT, ui_->lblNSKP, ui_->txtNSKP,
                                                      ui_->lblLDTTL, ui_->txtLDTTL, ui_->comWaveFile, ui_->comWView})
        w->setEnabled(k.fileControls);
    ui_->lblCaution->setVisible(k.caution);
}

void WaveDialog::chooseFile() {
    readControls();
    // Every field of the file dialog is set afresh before each use, because one dialog from
    // outside can serve more than one window.
    files_.initialFolder = logic_.fileDialogFolder();
    files_.fileName = logic_.fileDialogName();
    files_.filter.clear();
    files_.filterIndex = 1;
    files_.overwritePrompt = true;
    // If the person cancels, the boxes keep what readControls took from the controls.
    if (!files_.showOpen()) return;
    logic_.fileChosen(files_.fileName);
    fillControls();
}

void WaveDialog::storeAndClose() {
    readControls();
    const WaveCloseResult r = logic_.close();
    fillControls();
    // When the logic refuses to close, the window stays open and the box it names gets the focus.
    if (!r.closed) {
        focusBox(r.focus);
        return;
    }
    // The step callback runs before the window closes.
    if (stepDone_) stepDone_();
    platform::CloseWindow(this);
}

bool WaveDialog::holdsUnstoredInput() {
    readControls();
    // Besides the boxes, a change of the wave folder or path also counts as unstored input.
    return !(logic_.boxes == opened_) || logic_.waveFolder != openedFolder_ || logic_.wavePath != openedPath_;
}

void WaveDialog::focusBox(WaveBox box) {
    // The array is indexed by the WaveBox value. Entry 0 is null, so a WaveBox of value 0 moves
    // the focus nowhere.
    QLineEdit* boxes[] = {nullptr,      ui_->txtNDATA, ui_->txtDT,   ui_->txtTEND,  ui_->txtPMUL,
                          ui_->txtPMAX, ui_->txtFORMT, ui_->txtNSKP, ui_->txtIWDIV, ui_->txtLDTTL};
    if (QLineEdit* b = boxes[static_cast<int>(box)]) TextKeys::FocusSelectAll(b);
}

StepWindowOpener WaveDialog::opener(std::string installFolder, platform::FileDialog* files) {
    // One preview memory is shared by every dialog this opener makes, so it outlives each single
    // window.
    auto memory = std::make_shared<WavePreviewMemory>();
    return [memory, installFolder, files](const StepWindowContext& ctx) -> QWidget* {
        return new WaveDialog(ctx.session.caseData, *memory, ctx.messages, files, installFolder, ctx.stepDone,
                              ctx.parent);
    };
}

}  // namespace morv::app
