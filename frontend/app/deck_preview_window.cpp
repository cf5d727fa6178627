// deck_preview_window.cpp - the two deck preview windows.
#include "app/deck_preview_window.h"

#include <QAction>
#include <QPlainTextEdit>

#include <filesystem>

#include "app/deck_preview.h"
#include "app/form_setup.h"
#include "platform/qt_dialogs.h"
#include "platform/windows.h"
#include "ui_make_dat2_window.h"
#include "ui_make_dat_window.h"

namespace morv::app {

MakeDatWindow::MakeDatWindow(const std::string& deckText, std::string saveFolder, platform::FileDialog* files,
                             platform::MessageBox& messages, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmMakeDat>()), saveFolder_(std::move(saveFolder)),
      ownFiles_(files ? nullptr : std::make_unique<platform::QtFileDialog>(this)), files_(files ? *files : *ownFiles_),
      messages_(messages) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ ゴシック", 9);
    ui_->rtbCalDat->setFont(platform::DesignFont("ＭＳ ゴシック", 9));
    ui_->rtbCalDat->setPlainText(QString::fromStdString(deckText));
    connect(ui_->menSave, &QAction::triggered, this, [this] { save(); });
    connect(ui_->menClose, &QAction::triggered, this, [this] { platform::CloseWindow(this); });
}

MakeDatWindow::~MakeDatWindow() = default;

void MakeDatWindow::save() {
    // The dialog keeps the name chosen only once the text was saved under it: after a cancel or
    // a write that fails, the next save proposes what it did before, and never the file that
    // was not written.
    platform::FileDialog::Try attempt(files_);
    files_.initialFolder = saveFolder_;
    files_.overwritePrompt = true;
    if (!files_.showSave()) return;
    const text::FileResult r = SaveTextOfBox(files_.fileName, ui_->rtbCalDat->toPlainText().toStdString());
    if (!r) {
        messages_.inform(r.error);
        return;
    }
    attempt.keep();
    // the next save starts where this one went; the engine folder of the case stays as it is
    saveFolder_ = (std::filesystem::path(files_.fileName).parent_path() / "").string();
}

StepWindowOpener MakeDatWindow::opener(platform::FileDialog* files) {
    return [files](const StepWindowContext& ctx) -> QWidget* {
        const CaseData& c = ctx.session.caseData;
        std::string text;
        const text::FileResult r = WriteDeckPreview(c, &text);
        if (!r) {
            ctx.messages.inform(DeckPreviewFailureText(r));
            return nullptr;
        }
        return new MakeDatWindow(text, c.EngineFolder, files, ctx.messages, ctx.parent);
    };
}

MakeDat2Window::MakeDat2Window(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmMakeDat2>()) {
    ui_->setupUi(this);
    SetUpForm(this, "ＭＳ ゴシック", 9);
    ui_->lblMessage->setFont(platform::DesignFont("ＭＳ ゴシック", 12));
    ui_->lblMessage->setText("実行ファイル作成中");
    connect(ui_->comOK, &QPushButton::clicked, this, [this] { platform::CloseWindow(this); });
}

MakeDat2Window::~MakeDat2Window() = default;

StepWindowOpener MakeDat2Window::opener() {
    return [](const StepWindowContext& ctx) -> QWidget* {
        const CaseData& c = ctx.session.caseData;
        if (!CanWriteDeckPreview(c, ctx.messages)) return nullptr;
        const text::FileResult r = WriteDeckPreview(c);
        if (!r) {
            ctx.messages.inform(DeckPreviewFailureText(r));
            return nullptr;
        }
        return new MakeDat2Window(ctx.parent);
    };
}

}  // namespace morv::app
