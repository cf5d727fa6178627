// frm_layer.cpp - binding of the soil profile editor's form to its logic.
#include "layers/frm_layer.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "app/form_setup.h"
#include "app/text_keys.h"
#include "platform/windows.h"
#include "ui_frm_layer.h"

namespace morv::layers {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void setText(QLineEdit* box, const std::string& s) {
    if (box->text() != q(s)) box->setText(q(s));
}

}  // namespace

frmLayer::frmLayer(app::CaseData& caseData, platform::MessageBox& messages, std::function<void()> stepDone,
                   QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmLayer>()), editor_(caseData, grid_, messages),
      stepDone_(std::move(stepDone)) {
    ui_->setupUi(this);
    app::SetUpForm(this, "ＭＳ ゴシック", 9);
    // Item views take the platform's own font unless they are given one.
    ui_->MSFlexGrid1->setFont(font());
    ui_->MSFlexGrid1->setGridModel(&grid_);

    // The hidden calculation menu and its two pop-up menus.
    menCalc_ = new QMenu(QStringLiteral("計算"), this);
    menCalc_->setObjectName(QStringLiteral("menCalc"));
    menTauf_ = menCalc_->addMenu(QStringLiteral("τf"));
    menTauf_->setObjectName(QStringLiteral("menTauf"));
    menPhai_ = menCalc_->addMenu(QStringLiteral("φ"));
    menPhai_->setObjectName(QStringLiteral("menPhai"));
    auto entry = [this](QMenu* menu, const char* name, const char* text, void (LayerEditor::*command)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, [this, command] { run([this, command] { (editor_.*command)(); }); });
        return a;
    };
    entry(menTauf_, "menTauGanma", "基準ひずみから計算", &LayerEditor::tauFromRefStrain);
    entry(menTauf_, "menTauPhai", "内部摩擦角から計算", &LayerEditor::tauFromPhi);
    entry(menPhai_, "menPhaiTau", "τfから計算", &LayerEditor::phiFromTauF);
    entry(menPhai_, "menPhaiOhsaki", "大崎の式から計算", &LayerEditor::phiOhsaki);
    entry(menPhai_, "menPhaiHata", "畑中の式から計算", &LayerEditor::phiHatanaka)->setVisible(false);

    auto button = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { run(handler); });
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
    connect(ui_->comSample, &QPushButton::clicked, this, [this] {
        bool loaded = false;
        run([this, &loaded] { loaded = editor_.loadSample(); });
        if (loaded) {
            ui_->txtNlay->setFocus();
            ui_->txtNlay->selectAll();
        }
    });
    connect(ui_->comCancel, &QPushButton::clicked, this, &frmLayer::closeWithoutCommit);

    // The two count boxes: the text-box convention with the re-saving Enter, which goes to the
    // other box; losing the focus applies the box.
    new app::TextKeys(this, {ui_->txtNlay, ui_->txtWlay}, app::TextKeys::Enter::ReSaving);
    ui_->txtNlay->installEventFilter(this);
    ui_->txtWlay->installEventFilter(this);

    // The grid: a moved current cell or the focus places the edit box's cell.
    ui_->MSFlexGrid1->installEventFilter(this);
    connect(ui_->MSFlexGrid1, &platform::GridView::userMovedCurrentCell, this, [this] {
        run([this] { placeOnCurrentCell(); });
    });
    connect(ui_->MSFlexGrid1, &platform::GridView::mouseDown, this, &frmLayer::gridMouseDown);

    ui_->txtGridData->resize(platform::TwipsToPixels(1210), platform::TwipsToPixels(310));
    run([this] { editor_.open(); });
    parkEditBox();
    ui_->FraOption->setEnabled(true);
    ui_->Frame3->setEnabled(true);
}

frmLayer::~frmLayer() = default;

void frmLayer::pull() {
    editor_.txtNlay = ui_->txtNlay->text().toStdString();
    editor_.txtWlay = ui_->txtWlay->text().toStdString();
    editor_.txtGridData = ui_->txtGridData->text().toStdString();
}

void frmLayer::push() {
    setText(ui_->txtNlay, editor_.txtNlay);
    setText(ui_->txtWlay, editor_.txtWlay);
    setText(ui_->txtGridData, editor_.txtGridData);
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

void frmLayer::placeOnCurrentCell() {
    if (grid_.row() >= 1 && grid_.col() >= 1) editor_.cellPlaced(grid_.row(), grid_.col());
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
    if (button != Qt::RightButton) return;
    PopupMenu menu = PopupMenu::None;
    run([&] {
        menu = editor_.rightClick(xTwips, yTwips);
        placeOnCurrentCell();
    });
    QMenu* popup = menu == PopupMenu::TauF ? menTauf_ : menu == PopupMenu::Phi ? menPhai_ : nullptr;
    if (popup && popup->isEnabled()) popup->exec(QCursor::pos());
    ui_->MSFlexGrid1->setFocus();
}

bool frmLayer::eventFilter(QObject* watched, QEvent* event) {
    const bool nlay = watched == ui_->txtNlay, wlay = watched == ui_->txtWlay;
    if (nlay || wlay) {
        if (event->type() == QEvent::FocusIn) {
            run([this] { editor_.countBoxGotFocus(); });
        } else if (event->type() == QEvent::FocusOut) {
            run([this, nlay] { nlay ? editor_.nlayLostFocus() : editor_.wlayLostFocus(); });
        }
    } else if (watched == ui_->MSFlexGrid1 && event->type() == QEvent::FocusIn) {
        run([this] { placeOnCurrentCell(); });
    }
    return QWidget::eventFilter(watched, event);
}

void frmLayer::closeWithoutCommit() {
    editor_.unload();
    platform::CloseWindow(this);
}

app::StepWindowOpener frmLayer::opener() {
    return [](const app::StepWindowContext& ctx) -> QWidget* {
        return new frmLayer(ctx.session.caseData, ctx.messages, ctx.stepDone, ctx.parent);
    };
}

}  // namespace morv::layers
