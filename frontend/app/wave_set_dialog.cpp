// wave_set_dialog.cpp - binds the output selection's twelve rows of check boxes to its logic.
#include "app/wave_set_dialog.h"

#include <QPushButton>

#include "app/form_setup.h"
#include "platform/windows.h"
#include "ui_wave_set_dialog.h"

namespace morv::app {

WaveSetDialog::WaveSetDialog(CaseData& c, std::function<void()> stepDone, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmWaveSet>()), logic_(c), stepDone_(std::move(stepDone)) {
    ui_->setupUi(this);
    // the control arrays by their design names: lblTitl(s), chkA(s), ...
    const char* kinds[] = {nullptr, "chkA", "chkV", "chkD", "chkSTR", "chkSTN", "chkPWP"};
    for (int s = 0; s < kWaveSetSlots; ++s) {
        labels_[s] = findChild<QLabel*>(QString("lblTitl_%1").arg(s));
        for (int k = 1; k <= kWaveSetKinds; ++k)
            boxes_[s][k] = findChild<QCheckBox*>(QString("%1_%2").arg(kinds[k]).arg(s));
    }
    SetUpForm(this, "ＭＳ ゴシック", 9);
    for (int s = 0; s < kWaveSetSlots; ++s)
        for (int k = 1; k <= kWaveSetKinds; ++k) {
            QCheckBox* box = boxes_[s][k];
            box->setFont(platform::DesignFont("ＭＳ Ｐゴシック", 9));
            connect(box, &QCheckBox::clicked, this, [this, s, k](bool on) { logic_.click(s, k, on ? 1 : 0); });
        }
    auto scroll = [this](QPushButton* b, bool (WaveSetLogic::*move)()) {
        connect(b, &QPushButton::clicked, this, [this, move] {
            if ((logic_.*move)()) showLayerRows();
        });
    };
    scroll(ui_->comDOWN, &WaveSetLogic::down);
    scroll(ui_->comDOWN2, &WaveSetLogic::down2);
    scroll(ui_->comUP, &WaveSetLogic::up);
    scroll(ui_->comUP2, &WaveSetLogic::up2);
    connect(ui_->comClose, &QPushButton::clicked, this, [this] {
        logic_.close();
        if (stepDone_) stepDone_();
        platform::CloseWindow(this);
    });
    showLayerRows();
}

WaveSetDialog::~WaveSetDialog() = default;

void WaveSetDialog::showLayerRows() {
    const WaveSetView v = logic_.view();
    for (int s = 0; s < kWaveSetSlots; ++s) {
        const WaveSetSlot& slot = v.slots[static_cast<std::size_t>(s)];
        labels_[s]->setVisible(slot.visible);
        labels_[s]->setText(QString::fromStdString(slot.label));
        for (int k = 1; k <= kWaveSetKinds; ++k) {
            boxes_[s][k]->setVisible(slot.boxVisible[k]);
            boxes_[s][k]->setChecked(slot.value[k] != 0);
        }
    }
    ui_->lblAbsDis->setVisible(v.absDisSlot >= 0);
    if (v.absDisSlot >= 0) {
        const QCheckBox* acc = boxes_[v.absDisSlot][1];
        ui_->lblAbsDis->move(ui_->lblAbsDis->x(), acc->y() + 4);  // 60 twips below the top of the row's box
    }
}

StepWindowOpener WaveSetDialog::opener() {
    return [](const StepWindowContext& ctx) -> QWidget* {
        return new WaveSetDialog(ctx.session.caseData, ctx.stepDone, ctx.parent);
    };
}

}  // namespace morv::app
