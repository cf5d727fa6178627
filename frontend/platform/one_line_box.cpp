// one_line_box.cpp - what a one-line box keeps of text that arrives other than by keys.
#include "platform/one_line_box.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPageSetupDialog>

#include "text/cp932.h"

namespace morv::platform {

namespace {

// A control character (tab and line ends among them, DEL, U+0080 to U+009F), or a line or
// paragraph separator.
bool IsControl(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

// Equips every line edit of the application as it is polished; a box the program made and
// never showed is equipped by the first event of the person's that reaches it.
class EveryBox : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Polish:
            case QEvent::Show:
            case QEvent::FocusIn:
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
                if (auto* box = qobject_cast<QLineEdit*>(watched)) OneLineBox::Equip(box);
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

OneLineBox::OneLineBox(QLineEdit* box) : QValidator(box), box_(box) {}

QString OneLineBox::Cleaned(const QString& text, int& caret, Takes takes) {
    qsizetype first = 0;
    while (first < text.size() && !IsControl(text[first])) ++first;
    if (first == text.size()) return text;
    // The box held no control character before: the first one came with the arrival, which ends
    // at the caret (at the end of the text for a setText).
    const qsizetype end = caret > first && caret <= text.size() ? caret : text.size();
    const QString kept = QString::fromStdString(text::OneLineText(
        text.sliced(first, end - first).toStdString(), takes == Takes::Number ? text::TabInLine::Ends : text::TabInLine::Blank));
    QString after = text.mid(end);
    after.removeIf(IsControl);
    caret = static_cast<int>(first + kept.size());
    return text.left(first) + kept + after;
}

OneLineBox::Takes OneLineBox::TakesOf(const QLineEdit* box) {
    if (box->property("takesText").toBool()) return Takes::Text;
    // Qt's own file and print dialogs: a name box, the file a print goes to, the page ranges
    for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QFileDialog*>(w) || qobject_cast<const QAbstractPrintDialog*>(w) ||
            qobject_cast<const QPageSetupDialog*>(w))
            return Takes::Text;
    return Takes::Number;
}

void OneLineBox::Equip(QLineEdit* box) {
    if (!box || box->validator()) return;
    box->setValidator(new OneLineBox(box));
    if (box->isReadOnly()) return;
    int caret = static_cast<int>(box->text().size());
    const QString clean = Cleaned(box->text(), caret, TakesOf(box));
    if (clean != box->text()) box->setText(clean);
}

void OneLineBox::EquipEveryBoxOf(QCoreApplication* app) {
    static const QString kName = QStringLiteral("oneLineBoxes");
    if (!app || app->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* hook = new EveryBox(app);
    hook->setObjectName(kName);
    app->installEventFilter(hook);
}

QValidator::State OneLineBox::validate(QString& input, int& pos) const {
    if (!box_->isReadOnly()) input = Cleaned(input, pos, TakesOf(box_));
    return Acceptable;
}

}  // namespace morv::platform
