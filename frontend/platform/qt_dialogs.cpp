// qt_dialogs.cpp - Qt's file dialog and message boxes behind the platform interfaces.
#include "platform/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace morv::platform {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString TitleOr(const std::string& title) { return Q(title.empty() ? std::string(kProgramTitle) : title); }

// CR LF in the system's texts is a line break of the box.
QString BoxText(const std::string& text) { return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

std::optional<std::string> QtFileDialog::choose(Mode mode) {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !overwritePrompt);
    QStringList names;
    for (const FilterItem& f : filterItems(filter)) {
        // A description that already names its patterns ("... (*.dat)") is what Qt expects.
        const QString d = Q(f.description);
        names << (d.contains('(') ? d : d + " (" + Q(f.pattern).replace(';', ' ') + ")");
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        dialog.selectNameFilter(names.value(std::max(0, filterIndex - 1)));
    }
    const QFileInfo proposed(Q(fileName));
    QString folder = Q(initialFolder);
    if (proposed.isAbsolute() && !fileName.empty()) folder = proposed.absolutePath();
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!fileName.empty()) dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const int chosenFilter = names.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0) filterIndex = chosenFilter + 1;
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

void QtMessageBox::inform(const std::string& text, const std::string& title) {
    QMessageBox::information(parent_, TitleOr(title), BoxText(text), QMessageBox::Ok);
}

bool QtMessageBox::askYesNo(const std::string& text, const std::string& title) {
    return QMessageBox::question(parent_, TitleOr(title), BoxText(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtMessageBox::askOkCancel(const std::string& text, const std::string& title) {
    return QMessageBox::question(parent_, TitleOr(title), BoxText(text), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

}  // namespace morv::platform
