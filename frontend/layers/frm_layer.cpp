// frm_layer.cpp - binding of the soil profile editor's form to its logic.
#include "layers/frm_layer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "platform/qt_dialogs.h"
#include "platform/type_over_box.h"
#include "platform/windows.h"
#include "ui_frm_layer.h"

namespace morv::layers {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The editor as an open calibration aid sees it: the row and column it was opened on.
class frmLayer::AidHost : public CalibrationHost {
public:
    AidHost(frmLayer& w, int row, int col) : w_(w), row_(row), col_(col) {}
    QWidget* owner() override { return &w_; }
    void aidOpened() override {
        w_.aidOpen_ = true;
        w_.setEnabled(false);
    }
    void adoptStrength(float R20, float R5) override {
        w_.command([&] { w_.editor_.adoptStrength(row_, col_, R20, R5); });
    }
    void adoptSimulation(const KarvelResult& result) override {
        w_.command([&] { w_.editor_.adoptSimulation(row_, col_, result); });
    }
    void aidClosed() override {
        w_.setEnabled(true);
        w_.aidOpen_ = false;
        w_.focusGrid();
    }

private:
    frmLayer& w_;
    int row_, col_;
};

frmLayer::frmLayer(app::Session& session, platform::MessageBox& messages, std::function<void()> stepDone,
                   QWidget* parent, FrmLayerSeams seams)
    : QWidget(parent), ui_(std::make_unique<Ui::frmLayer>()), session_(session),
      editor_(session.caseData, grid_, messages), stepDone_(std::move(stepDone)), aids_(seams.aids),
      installation_(seams.installation) {
    ui_->setupUi(this);
    // beside the main window, minimised by itself (it covers the main window's buttons)
    app::SetUpForm(this, "ＭＳ ゴシック", 9, nullptr, app::FormStanding::OwnWindow);
    if (!seams.fileDialog) ownDialog_ = std::make_unique<platform::QtFileDialog>(this);
    dialog_ = seams.fileDialog ? seams.fileDialog : ownDialog_.get();
    if (installation_.empty())
        installation_ = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    // Item views take the platform's own font unless they are given one.
    ui_->MSFlexGrid1->setFont(font());
    ui_->MSFlexGrid1->setGridModel(&grid_);

    // The hidden menu bar: the file menu and the calculation menu with its two pop-up menus.
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    bar->setVisible(false);
    QMenu* menFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ"));
    menFile->setObjectName(QStringLiteral("menFile"));
    auto fileEntry = [this, menFile](const char* name, const char* text, auto command) {
        QAction* a = menFile->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, [this, command] { this->command(command); });
        return a;
    };
    fileEntry("menOpenCSV", "CSVﾌｧｲﾙを開く", [this] { editor_.openCsv(*dialog_, installation_); });
    fileEntry("menSaveCSV", "CSVﾌｧｲﾙに保存", [this] { editor_.saveCsv(*dialog_); });
    fileEntry("menSave", "ﾌｧｲﾙに保存", [this] { editor_.saveLayerDat(*dialog_, installation_); })->setEnabled(false);
    menCalc_ = bar->addMenu(QStringLiteral("計算"));
    menCalc_->setObjectName(QStringLiteral("menCalc"));
    menTauf_ = menCalc_->addMenu(QStringLiteral("τf"));
    menTauf_->setObjectName(QStringLiteral("menTauf"));
    menPhai_ = menCalc_->addMenu(QStringLiteral("φ"));
    menPhai_->setObjectName(QStringLiteral("menPhai"));
    auto entry = [this](QMenu* menu, const char* name, const char* text, void (LayerEditor::*command)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, [this, command] { this->command([this, command] { (editor_.*command)(); }); });
        return a;
    };
    entry(menTauf_, "menTauGanma", "基準ひずみから計算", &LayerEditor::tauFromRefStrain);
    entry(menTauf_, "menTauPhai", "内部摩擦角から計算", &LayerEditor::tauFromPhi);
    entry(menPhai_, "menPhaiTau", "τfから計算", &LayerEditor::phiFromTauF);
    entry(menPhai_, "menPhaiOhsaki", "大崎の式から計算", &LayerEditor::phiOhsaki);
    entry(menPhai_, "menPhaiHata", "畑中の式から計算", &LayerEditor::phiHatanaka)->setVisible(false);

    auto button = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { command(handler); });
    };
    button(ui_->comTauGanma, [this] { editor_.tauFromRefStrain(); });
    button(ui_->comTauPhai, [this] { editor_.tauFromPhi(); });
    button(ui_->comPhaiTau, [this] { editor_.phiFromTauF(); });
    button(ui_->comPhaiOhsaki, [this] { editor_.phiOhsaki(); });
    button(ui_->comPhaiHata, [this] { editor_.phiHatanaka(); });
    button(ui_->comReCal, [this] { editor_.reCalculate(); });
    button(ui_->comReView, [this] { editor_.reView(); });
    button(ui_->comLRFTYP_1, [this] { editor_.switchModel(1); });
    button(ui_->comLRFTYP_2, [this] { editor_.switchModel(2); });
    button(ui_->comSample, [this] { editor_.loadSample(); });
    button(ui_->comCheck, [this] { editor_.check(); });
    connect(ui_->comClose, &QPushButton::clicked, this, &frmLayer::closeWithCommit);
    connect(ui_->comCancel, &QPushButton::clicked, this, &frmLayer::closeWithoutCommit);
    connect(ui_->comCalR, &QPushButton::clicked, this, [this] { openAid(false); });
    connect(ui_->comCalBpBu, &QPushButton::clicked, this, [this] { openAid(true); });

    // The two count boxes: the text-box convention with the re-saving Enter, which goes to the
    // other box; losing the focus applies the box.
    new app::TextKeys(this, {ui_->txtNlay, ui_->txtWlay}, app::TextKeys::Enter::ReSaving);
    ui_->txtNlay->installEventFilter(this);
    ui_->txtWlay->installEventFilter(this);

    // The grid and the edit box over it.
    ui_->MSFlexGrid1->setFocusPolicy(Qt::TabFocus);
    ui_->MSFlexGrid1->installEventFilter(this);
    ui_->txtGridData->installEventFilter(this);
    // for the person the box is the cell: a click that brings the focus back to it selects its
    // whole text, as a click on any other cell does
    platform::TypeOverBox::Install(ui_->txtGridData, platform::TypeOverBox::Arrival::Cell);
    connect(ui_->MSFlexGrid1, &platform::GridView::userMovedCurrentCell, this, &frmLayer::focusGrid);
    connect(ui_->MSFlexGrid1, &QAbstractItemView::pressed, this, [this] {
        if (!ui_->txtGridData->hasFocus()) focusGrid();
    });
    connect(ui_->MSFlexGrid1, &platform::GridView::scrolled, this, [this] {
        run([this] { editor_.scrolled(); });
        focusGrid();
    });
    connect(ui_->MSFlexGrid1, &platform::GridView::mouseDown, this, &frmLayer::gridMouseDown);

    ui_->txtGridData->resize(platform::TwipsToPixels(1210), platform::TwipsToPixels(310));
    run([this] { editor_.open(); });
    parkEditBox();
    ui_->FraOption->setEnabled(true);
    ui_->Frame3->setEnabled(true);
}

// The aid goes with the editor it writes into.
frmLayer::~frmLayer() { closeAid(); }

void frmLayer::closeAid() {
    if (aid_) platform::CloseWindow(aid_, platform::ClosedBy::Program);
}

void frmLayer::closeEvent(QCloseEvent* event) {
    closeAid();
    QWidget::closeEvent(event);
}

bool frmLayer::holdsUnstoredInput() {
    pull();
    auto* aid = dynamic_cast<app::UnstoredInput*>(aid_.data());
    return editor_.holdsUnstoredInput() || (aid && aid->holdsUnstoredInput());
}

void frmLayer::pull() {
    editor_.txtNlay = ui_->txtNlay->text().toStdString();
    editor_.txtWlay = ui_->txtWlay->text().toStdString();
    editor_.txtGridData = ui_->txtGridData->text().toStdString();
}

void frmLayer::push() {
    QLineEdit* box = ui_->txtGridData;
    // a box with the focus shows a value the editor rewrote selected, to be typed over
    app::TextKeys::Refill(ui_->txtNlay, q(editor_.txtNlay));
    app::TextKeys::Refill(ui_->txtWlay, q(editor_.txtWlay));
    app::TextKeys::Refill(box, q(editor_.txtGridData));
    const CommandState& s = editor_.commands;
    ui_->comTauGanma->setEnabled(s.comTauGanma);
    ui_->comTauPhai->setEnabled(s.comTauPhai);
    ui_->comPhaiTau->setEnabled(s.comPhaiTau);
    ui_->comPhaiOhsaki->setEnabled(s.comPhaiOhsaki);
    ui_->comPhaiHata->setEnabled(s.comPhaiHata);
    ui_->comCalR->setEnabled(s.comCalR);
    ui_->comCalBpBu->setEnabled(s.comCalBpBu);
    menCalc_->setEnabled(s.menCalc);
    menTauf_->setEnabled(s.menCalc && s.menTauf);
    menPhai_->setEnabled(s.menCalc && s.menPhai);

    // Focus changes last: they may run the focus handlers of other boxes.
    if (editor_.focusCountBox) {
        editor_.focusCountBox = false;
        app::TextKeys::FocusSelectAll(ui_->txtNlay);
    } else if (editor_.focusWaterTableBox) {
        editor_.focusWaterTableBox = false;
        app::TextKeys::FocusSelectAll(ui_->txtWlay);
    } else if (editor_.placements != placementsShown_) {
        placementsShown_ = editor_.placements;
        layBoxOverItsCell();
        box->raise();
        takingFocus_ = true;
        box->setFocus(Qt::OtherFocusReason);
        takingFocus_ = false;
        platform::TypeOverBox::Selected(box);
        app::TextKeys::SavedText() = box->text();
    } else if (editor_.EditBoxPlaced && boxCell_ != std::pair{editor_.EditCellRow, editor_.EditCellCol}) {
        // The box's row went with a lower layer count: the box stands on the cell it now
        // stands for.
        layBoxOverItsCell();
    }
}

// The editor puts the box on the top left corner of its cell, counted in whole rows and columns
// from the first ones in view; on screen the box takes that cell's rectangle as the grid draws
// it, so that it covers the cell and nothing beside it.
void frmLayer::layBoxOverItsCell() {
    boxCell_ = {editor_.EditCellRow, editor_.EditCellCol};
    const QRect cell = ui_->MSFlexGrid1->cellRect(editor_.EditCellRow, editor_.EditCellCol);
    ui_->txtGridData->setGeometry(cell.translated(ui_->MSFlexGrid1->pos()));
}

template <class F>
void frmLayer::run(F&& handler) {
    pull();
    {
        const platform::Hourglass wait;
        handler();
    }
    push();
}

template <class F>
void frmLayer::command(F&& handler) {
    run([&] {
        handler();
        editor_.showCellInEditBox();
    });
}

// Gives the grid the focus. A box of the window that has the focus lets it go first (its own
// focus handler runs, as when a click leaves it).
void frmLayer::focusGrid() {
    QWidget* f = QApplication::focusWidget();
    if (f && f != ui_->txtGridData && isAncestorOf(f)) {
        takingFocus_ = true;
        ui_->txtGridData->setFocus(Qt::OtherFocusReason);
        takingFocus_ = false;
    }
    run([this] { editor_.focusGrid(); });
}

// The edit box waits outside the visible part of the window until it is first placed over a
// cell: below the header row, right of the current column of the header writing (column 31).
void frmLayer::parkEditBox() {
    const int tw = platform::kTwipsPerPixel;
    const QRect g = ui_->MSFlexGrid1->geometry();
    const int top = g.top() * tw + 10 + kHeaderRowHeight + 20 + kDataRowHeight * (grid_.row() - 1);
    const int left = g.left() * tw + 20 + kLabelColWidth + 20 + kDataColWidth * (grid_.col() - 1);
    ui_->txtGridData->move(left / tw, top / tw);
    ui_->txtGridData->clear();
}

void frmLayer::gridMouseDown(Qt::MouseButton button, int xTwips, int yTwips) {
    if (button != Qt::RightButton || !editor_.cellAt(xTwips, yTwips)) return;
    PopupMenu menu = PopupMenu::None;
    run([&] { menu = editor_.rightClick(xTwips, yTwips); });
    QMenu* popup = menu == PopupMenu::TauF ? menTauf_ : menu == PopupMenu::Phi ? menPhai_ : nullptr;
    if (popup && popup->isEnabled()) popup->exec(QCursor::pos());
    focusGrid();
}

// Enter, Esc and the arrow keys of the edit box; true when the key was used.
bool frmLayer::editBoxKey(int key) {
    QLineEdit* box = ui_->txtGridData;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        run([this] { editor_.enterKey(); });
        return true;
    case Qt::Key_Escape:
        app::TextKeys::RestoreText(box);
        platform::TypeOverBox::Selected(box);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const ArrowKey k = key == Qt::Key_Up     ? ArrowKey::Up
                           : key == Qt::Key_Down ? ArrowKey::Down
                           : key == Qt::Key_Left ? ArrowKey::Left
                                                 : ArrowKey::Right;
        const int selStart = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int selLength = box->hasSelectedText() ? box->selectedText().size() : 0;
        bool moved = false;
        run([&] { moved = editor_.arrowKey(k, selStart, selLength); });
        return moved;
    }
    default:
        return false;
    }
}

bool frmLayer::eventFilter(QObject* watched, QEvent* event) {
    const bool nlay = watched == ui_->txtNlay, wlay = watched == ui_->txtWlay;
    if (nlay || wlay) {
        if (event->type() == QEvent::FocusIn) {
            run([this] { editor_.countBoxGotFocus(); });
        } else if (event->type() == QEvent::FocusOut) {
            command([this, nlay] { nlay ? editor_.nlayLostFocus() : editor_.wlayLostFocus(); });
            // Tab selects the whole text of the box it reaches, so that typing replaces it; the
            // message of the box left ("層数は99までです") has taken the focus meanwhile, and its
            // return to the box reached keeps the caret where it stood.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* reached = qobject_cast<QLineEdit*>(focusWidget());
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                (reached == ui_->txtNlay || reached == ui_->txtWlay))
                platform::TypeOverBox::Selected(reached);
        }
    } else if (watched == ui_->txtGridData) {
        if (event->type() == QEvent::KeyPress) {
            if (editBoxKey(static_cast<QKeyEvent*>(event)->key())) return true;
        } else if (event->type() == QEvent::FocusIn) {
            // Coming back from another window or a pop-up menu is no new arrival in the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool returning = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
            if (!takingFocus_ && !returning) {
                app::TextKeys::SavedText() = ui_->txtGridData->text();
                platform::TypeOverBox::Selected(ui_->txtGridData);
                editor_.editBoxGotFocus();
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool keepsCell = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || aidOpen_;
            if (!keepsCell && editor_.boxActive) run([this] { editor_.editBoxLostFocus(); });
        }
    } else if (watched == ui_->MSFlexGrid1 && event->type() == QEvent::FocusIn) {
        // Shift+Tab from the edit box passes over the grid, which would hand the focus straight
        // back to the box, to the control before it.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason) {
            focusNextPrevChild(false);
            return true;
        }
        focusGrid();
    }
    return QWidget::eventFilter(watched, event);
}

void frmLayer::openAid(bool simulation) {
    if (!aids_) return;
    aidHost_ = std::make_unique<AidHost>(*this, grid_.row(), grid_.col());
    aid_ = simulation ? aids_->showKarvel2(editor_.karvelInput(), *aidHost_)
                      : aids_->showCalR(editor_.calRInput(), *aidHost_);
}

void frmLayer::closeWithCommit() {
    bool close = false;
    run([this, &close] { close = editor_.closeWithCommit(session_.results.ResStepCount(), stepDone_); });
    if (close) platform::CloseWindow(this);
}

void frmLayer::closeWithoutCommit() {
    editor_.unload();
    platform::CloseWindow(this);
}

app::StepWindowOpener frmLayer::opener(CalibrationAids* aids) {
    return [aids](const app::StepWindowContext& ctx) -> QWidget* {
        return new frmLayer(ctx.session, ctx.messages, ctx.stepDone, ctx.parent, FrmLayerSeams{nullptr, aids, {}});
    };
}

}  // namespace morv::layers
