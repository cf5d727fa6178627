// another_program.cpp - the window of another program the person works in beside IO_Morventa,
// for the tests of what the program does while the person is elsewhere. It shows a text box,
// takes the activation and writes one line on its standard output for each change: "active" or
// "inactive" as its window gains or loses the activation, "text <the box's text>" as keys are
// typed into it. It runs until it is ended.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Box : public QLineEdit {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) Say("active");
        if (e->type() == QEvent::WindowDeactivate) Say("inactive");
        return QLineEdit::event(e);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Box box;
    box.setObjectName(QStringLiteral("elsewhere"));
    box.setWindowTitle(QStringLiteral("another program"));
    box.setGeometry(40, 40, 320, 40);
    QObject::connect(&box, &QLineEdit::textChanged, [](const QString& text) { Say("text " + text.toUtf8()); });
    box.show();
    // in front, as a person clicks into it (the window system hands over the activation once the
    // window is on the screen)
    box.raise();
    box.activateWindow();
    return app.exec();
}
