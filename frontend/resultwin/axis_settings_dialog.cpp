// axis_settings_dialog.cpp - frmSetMax bound to AxisSettingsEdit.
#include "resultwin/axis_settings_dialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <functional>

#include "app/text_keys.h"
#include "platform/windows.h"
#include "ui_axis_settings_dialog.h"

namespace morv::resultwin {

namespace {

// Double clicks on an option of the item list.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void(QObject*)> onDouble)
        : QObject(parent), onDouble_(std::move(onDouble)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            onDouble_(o);
            return true;
        }
        return false;
    }

private:
    std::function<void(QObject*)> onDouble_;
};

}  // namespace

FrmSetMax::FrmSetMax(report::PlotItemSettings& items, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::frmSetMax>()), messages_(this), edit_(items, messages_) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    setFixedSize(size());
    platform::CenterWindow(this);
    platform::RefuseCloseBox(this);
    edit_.Load();
    // Enter moves on to the next box, Esc puts back the text a box had when it got the focus.
    new app::TextKeys(this, {ui_->txtLength, ui_->txtMin, ui_->txtMax, ui_->txtInterval});

    auto* dbl = new DoubleClickFilter(this, [this](QObject* o) {
        for (int i = 1; i <= 11; ++i)
            if (optSel_[std::size_t(i)] == o) {
                change([this, i] { edit_.ToggleHidden(i); });
            }
    });
    for (int i = 1; i <= 11; ++i) {
        auto* b = findChild<QRadioButton*>(QStringLiteral("optSel_%1").arg(i));
        optSel_[std::size_t(i)] = b;
        b->installEventFilter(dbl);
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !showing_) change([this, i] { edit_.SelectItem(i); });
        });
    }
    connect(ui_->optView_0, &QRadioButton::toggled, this, [this](bool on) {
        if (!showing_) change([this, on] { edit_.SetHidden(on ? 0 : 1); });
    });
    // Each box is taken when its editing finishes (Enter or the focus leaving it); the interval
    // on every change.
    auto finished = [this](QLineEdit* box, void (AxisSettingsEdit::*take)()) {
        connect(box, &QLineEdit::editingFinished, this, [this, take] {
            takeBoxes();
            (edit_.*take)();
        });
    };
    finished(ui_->txtLength, &AxisSettingsEdit::LengthFinished);
    finished(ui_->txtMin, &AxisSettingsEdit::MinFinished);
    finished(ui_->txtMax, &AxisSettingsEdit::MaxFinished);
    connect(ui_->txtInterval, &QLineEdit::textChanged, this, [this] {
        takeBoxes();
        edit_.IntervalChanged();
    });
    connect(ui_->optSTNR_1, &QRadioButton::toggled, this, [this](bool on) { edit_.SetLayerStyle(on ? 1 : 0); });
    connect(ui_->comBefore, &QPushButton::clicked, this, [this] { change([this] { edit_.Previous(); }); });
    connect(ui_->comNext, &QPushButton::clicked, this, [this] { change([this] { edit_.Next(); }); });
    connect(ui_->comView, &QPushButton::clicked, this, [this] { apply(); });
    connect(ui_->comClose, &QPushButton::clicked, this, [this] {
        if (apply()) platform::CloseWindow(this);
    });
    connect(ui_->comCansel, &QPushButton::clicked, this, [this] { platform::CloseWindow(this); });
    edit_.showRefusal = [this] { showRefused(); };
    for (int i = 1; i <= 11; ++i) setCaptionColour(i);
    activateDialog();
}

// A window that goes while one of its boxes has the focus closes first and takes the focus
// from the box, whose editing then finishes: the dialog, half gone, must not take it.
FrmSetMax::~FrmSetMax() {
    for (QLineEdit* box : findChildren<QLineEdit*>()) disconnect(box, nullptr, this, nullptr);
}

bool FrmSetMax::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activateDialog();
    return QWidget::event(e);
}

void FrmSetMax::activateDialog() {
    change([this] { edit_.Activate(); });
}

bool FrmSetMax::apply() {
    takeBoxes();
    if (edit_.Apply()) return true;
    showRefused();
    return false;
}

void FrmSetMax::showRefused() {
    showEdit();
    // The box at fault takes the focus with its text selected, to be typed over.
    switch (edit_.refused()) {
        case AxisSettingsEdit::Box::Length: app::TextKeys::FocusSelectAll(ui_->txtLength); break;
        case AxisSettingsEdit::Box::Min: app::TextKeys::FocusSelectAll(ui_->txtMin); break;
        case AxisSettingsEdit::Box::Max: app::TextKeys::FocusSelectAll(ui_->txtMax); break;
        case AxisSettingsEdit::Box::Interval: app::TextKeys::FocusSelectAll(ui_->txtInterval); break;
        case AxisSettingsEdit::Box::None: break;
    }
}

void FrmSetMax::change(const std::function<void()>& step) {
    takeBoxes();
    step();
    showEdit();
}

void FrmSetMax::takeBoxes() {
    if (showing_) return;
    edit_.lengthText = ui_->txtLength->text().toStdString();
    edit_.minText = ui_->txtMin->text().toStdString();
    edit_.maxText = ui_->txtMax->text().toStdString();
    edit_.intervalText = ui_->txtInterval->text().toStdString();
}

void FrmSetMax::setCaptionColour(int item) {
    // Hidden items grey, shown ones black.
    optSel_[std::size_t(item)]->setStyleSheet(edit_.hidden(item) ? QStringLiteral("color: gray")
                                                                   : QStringLiteral("color: black"));
}

void FrmSetMax::showEdit() {
    showing_ = true;
    const int item = edit_.current();
    ui_->lblTitl->setText(QString::fromStdString(edit_.title));
    // The box that has the focus shows another item's value selected, to be typed over; one whose
    // text stays keeps its selection (the dialog is activated again when a message goes).
    app::TextKeys::Refill(ui_->txtLength, QString::fromStdString(edit_.lengthText));
    app::TextKeys::Refill(ui_->txtMin, QString::fromStdString(edit_.minText));
    app::TextKeys::Refill(ui_->txtMax, QString::fromStdString(edit_.maxText));
    app::TextKeys::Refill(ui_->txtInterval, QString::fromStdString(edit_.intervalText));
    ui_->txtMin->setEnabled(edit_.rangeEnabled);
    ui_->txtMax->setEnabled(edit_.rangeEnabled);
    ui_->fraSTNR->setVisible(edit_.layerStyleVisible);
    (edit_.layerStyle() == 1 ? ui_->optSTNR_1 : ui_->optSTNR_0)->setChecked(true);
    if (item >= 1 && item <= 11) {
        optSel_[std::size_t(item)]->setChecked(true);
        const bool hidden = edit_.hidden(item);
        (hidden ? ui_->optView_1 : ui_->optView_0)->setChecked(true);
        ui_->fraSet->setEnabled(!hidden);
        setCaptionColour(item);
    }
    showing_ = false;
}

}  // namespace morv::resultwin
