// main_window.cpp - binds the main window's buttons to the workflow and the case commands.
#include "app/main_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>

#include <chrono>
#include <cstdint>

#include "app/form_setup.h"
#include "platform/documents_folder.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "ui_main_window.h"

namespace morv::app {
namespace {

// The event a step's window reports when it is closed after storing its fields.
std::optional<MainEvent> StepEvent(MainButton b) {
    switch (b) {
        case MainButton::Title: return MainEvent::TitleClosed;
        case MainButton::Init: return MainEvent::InitClosed;
        case MainButton::Layer: return MainEvent::LayerClosed;
        case MainButton::Wave: return MainEvent::WaveClosed;
        case MainButton::WaveSet: return MainEvent::WaveSetClosed;
        default: return std::nullopt;
    }
}

// Messages of a run that the person ends by leaving the program are not shown.
class QuietWhenLeaving : public platform::MessageBox {
public:
    QuietWhenLeaving(platform::MessageBox& inner, const bool& leaving) : inner_(inner), leaving_(leaving) {}
    void inform(const std::string& text, const std::string& title) override {
        if (!leaving_) inner_.inform(text, title);
    }
    bool askYesNo(const std::string& text, const std::string& title) override {
        return !leaving_ && inner_.askYesNo(text, title);
    }
    bool askOkCancel(const std::string& text, const std::string& title) override {
        return !leaving_ && inner_.askOkCancel(text, title);
    }

private:
    platform::MessageBox& inner_;
    const bool& leaving_;
};

}  // namespace

MainWindow::MainWindow(Session& session, StepWindows windows, MainWindowPlatform platform, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmMain>()), session_(session), windows_(std::move(windows)) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ ゴシック", 9);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setFont(platform::DesignFont("ＭＳ ゴシック", 11.25));
    ui_->comAllPrint->setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    for (QLabel* l : {ui_->lblStep_1, ui_->lblStep_2, ui_->lblStep_3, ui_->lblStep_4, ui_->lblStep_5, ui_->lblStep_6,
                      ui_->lblStep_7})
        l->setFont(platform::DesignFont("ＭＳ ゴシック", 14.25, true));

    if (!platform.fileDialog) ownDialog_ = std::make_unique<platform::QtFileDialog>(this);
    if (!platform.messages) ownMessages_ = std::make_unique<platform::QtMessageBox>(this);
    dialog_ = platform.fileDialog ? platform.fileDialog : ownDialog_.get();
    messages_ = platform.messages ? platform.messages : ownMessages_.get();
    freeSpace_ = platform.freeSpace ? platform.freeSpace : &systemFreeSpace_;
    const std::filesystem::path installation =
        platform.installation ? *platform.installation
                              : std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    const std::filesystem::path documents = platform.documents ? *platform.documents : platform::DocumentsFolder();

    // The load step: start values, then the workspace.
    session_.caseData = CaseData::startValues();
    workspace_ = PrepareWorkspace(documents, installation, session_.caseData);
    machine_.setEngineAvailable(workspace_.engineReady);
    // the window shows every step of the workflow as it happens: a command's message (the wave
    // file of a loaded case not found) stands over the buttons and marks of the case it speaks of
    machine_.setChanged([this] { refresh(); });
    commands_ = std::make_unique<CaseCommands>(session_, machine_, *dialog_, *messages_, installation);
    commands_->setOpenWindows(this);

    auto on = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
    on(ui_->comNew, [this] { commands_->newAnalysis(); refresh(); });
    on(ui_->comLoadControl, [this] { commands_->loadCase(); refresh(); });
    on(ui_->comReContrl, [this] { commands_->chooseSaveFile(); refresh(); });
    on(ui_->comSave, [this] { commands_->save(); refresh(); });
    on(ui_->comLoadFile, [this] { commands_->loadDeck(); refresh(); });
    on(ui_->comMorv2, [this] { runEngine(); });
    on(ui_->comEnd, [this] { endCommand(); });
    // the hidden deck button too: its window refuses a case without a wave file itself
    for (MainButton b : {MainButton::Title, MainButton::Init, MainButton::Layer, MainButton::Wave, MainButton::WaveSet,
                         MainButton::AllPrint, MainButton::ViewResult, MainButton::MakeDat})
        on(button(b), [this, b] { open(b); });
    refresh();
}

MainWindow::~MainWindow() = default;

QPushButton* MainWindow::button(MainButton b) const {
    switch (b) {
        case MainButton::New: return ui_->comNew;
        case MainButton::LoadControl: return ui_->comLoadControl;
        case MainButton::ReContrl: return ui_->comReContrl;
        case MainButton::Title: return ui_->comTITLE;
        case MainButton::Init: return ui_->comINIT;
        case MainButton::Layer: return ui_->comLAYER;
        case MainButton::Wave: return ui_->comWave;
        case MainButton::WaveSet: return ui_->comWaveSet;
        case MainButton::Save: return ui_->comSave;
        case MainButton::Morv2: return ui_->comMorv2;
        case MainButton::AllPrint: return ui_->comAllPrint;
        case MainButton::End: return ui_->comEnd;
        case MainButton::ViewResult: return ui_->comViewResult;
        case MainButton::MakeDat: return ui_->comMakeDat;
        case MainButton::LoadFile: return ui_->comLoadFile;
        case MainButton::Send: return ui_->comSend;
        case MainButton::Count: break;
    }
    return nullptr;
}

void MainWindow::refresh() {
    // the window's own focus, whether or not it is the active window
    const QPointer<QWidget> focused = focusWidget();
    const bool held = focusHeld_ && focused == this;
    for (int i = 0; i < kMainButtons; ++i) {
        const auto b = static_cast<MainButton>(i);
        button(b)->setEnabled(machine_.enabled(b));
    }
    if (held || (focused && focused != this && !focused->isEnabled())) handFocusOn();
    QLabel* marks[] = {ui_->lblState_1, ui_->lblState_2, ui_->lblState_3, ui_->lblState_4, ui_->lblState_5, ui_->lblState_6};
    for (int k = 1; k <= 6; ++k) marks[k - 1]->setVisible(machine_.markShown(k));
}

void MainWindow::handFocusOn() {
    // Qt has handed it to the next button of the tab order, which may be 終了: the person's next
    // Space would end the program
    focusHeld_ = false;
    if (!running_)
        for (MainButton next : {MainButton::AllPrint, MainButton::Morv2, MainButton::Save})
            if (machine_.enabled(next)) {
                button(next)->setFocus(Qt::OtherFocusReason);
                return;
            }
    // the run's results, or no step to go on with yet: the window keeps the focus itself, on no
    // button, until one of them can be used
    focusHeld_ = true;
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::apply(MainEvent e) {
    machine_.apply(e, session_.caseData.StepState);
    refresh();
}

bool MainWindow::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (!activated_ && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)) {
        activated_ = true;
        apply(MainEvent::Activated);
        // What went wrong with the workspace is told once the window is up, not inside its
        // show event.
        if (!workspace_.messages.empty())
            QMetaObject::invokeMethod(this, [this] {
                for (const std::string& m : workspace_.messages) messages_->inform(m);
            }, Qt::QueuedConnection);
    }
    return handled;
}

QWidget* MainWindow::openWindow(MainButton b) const {
    const auto it = open_.find(b);
    return it == open_.end() ? nullptr : it->second.data();
}

void MainWindow::open(MainButton b) {
    QPointer<QWidget>& window = open_[b];
    if (!window) {
        const StepWindowOpener* opener = windows_.find(b);
        if (!opener) return;
        std::function<void()> done;
        if (const auto e = StepEvent(b))
            done = [this, e, b] {
                apply(*e);
                showCaseAgain(b);
            };
        const StepWindowContext context{session_, *messages_, done, this};
        window = (*opener)(context);
        if (!window) return;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    platform::ShowInWorkspace(window);
}

void MainWindow::closeWindows(const std::vector<MainButton>& buttons) {
    for (MainButton b : buttons) {
        const auto it = open_.find(b);
        if (it == open_.end()) continue;
        const QPointer<QWidget> w = it->second;
        platform::CloseWindow(w, platform::ClosedBy::Program);
        if (!w || !w->isVisible()) open_.erase(it);
    }
}

void MainWindow::showCaseAgain(MainButton stored) {
    for (const auto& [b, w] : open_)
        if (auto* view = dynamic_cast<ShowsOtherSteps*>(w.data()); view && b != stored) view->showCaseAgain();
}

bool MainWindow::holdUnstoredInput() {
    for (const auto& [b, w] : open_)
        if (auto* input = dynamic_cast<UnstoredInput*>(w.data()); input && input->holdsUnstoredInput()) return true;
    return false;
}

void MainWindow::closeAll() {
    std::vector<MainButton> buttons;
    for (const auto& [b, w] : open_) buttons.push_back(b);
    closeWindows(buttons);
}

void MainWindow::runEngine() {
    QuietWhenLeaving messages(*messages_, leaving_);
    std::unique_ptr<platform::Hourglass> hourglass;
    // The buttons follow the start and end of the wait at once, so nothing that changes the
    // case can be pressed while the engine runs.
    EngineRunSeams seams{messages, *freeSpace_, processes_,
                         [this] { processes_.waitForEndOrEvents(std::chrono::milliseconds(100)); },
                         std::chrono::milliseconds(0), [this, &hourglass](bool busy) {
                             if (busy)
                                 hourglass = std::make_unique<platform::Hourglass>();
                             else
                                 hourglass.reset();
                             refresh();
                         }};
    const std::uint64_t shown = session_.results.revision();
    running_ = true;  // until the run's outcome is shown
    commands_->run(seams);
    running_ = false;
    // The result windows show the run they were opened on: when the store holds other results
    // now (this run's, or part of a run that failed), they go with the results they showed, and
    // the result buttons open them on what the store holds.
    if (session_.results.revision() != shown) closeWindows({MainButton::AllPrint, MainButton::ViewResult});
    refresh();
    if (leaving_) leave();
}

void MainWindow::endCommand() {
    if (machine_.engineRunning()) {
        if (!messages_->askYesNo(kStopEngineQuestion)) return;
        leaving_ = true;
        processes_.stop();  // the run ends at once and leaves the program (runEngine)
        return;
    }
    if (messages_->askYesNo(kEndQuestion)) leave();
}

void MainWindow::leave() {
    ended_ = true;
    for (auto& [b, w] : open_)
        platform::CloseWindow(w);
    platform::CloseWindow(this);
    QCoreApplication::quit();
}

}  // namespace morv::app
