// qt_process.cpp - QProcess behind the process interfaces.
#include "platform/qt_process.h"

#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

#include <iostream>

namespace morv::platform {
namespace {

class QtRunningProcess : public RunningProcess {
public:
    explicit QtRunningProcess(QProcess* p) : process_(p) {
        QObject::connect(process_, &QProcess::readyReadStandardError, process_, [this] { keepErrors(); });
        QObject::connect(process_, &QProcess::finished, process_, [this](int code, QProcess::ExitStatus status) {
            keepErrors();
            end_ = status == QProcess::NormalExit ? ProcessEnd{ProcessEnd::How::Exited, code}
                                                  : ProcessEnd{ProcessEnd::How::Signalled, code};
        });
    }
    ~QtRunningProcess() override {
        // Only a program that is being left behind is still running here: it is ended, so that
        // no engine writes into a data folder nobody watches any more.
        if (process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(2000);
        }
        delete process_;
    }

    std::optional<ProcessEnd> poll() override {
        // QProcess keeps the number of the signal that ended a program as its exit code.
        if (!end_ && process_->state() == QProcess::NotRunning && process_->error() == QProcess::Crashed)
            end_ = ProcessEnd{ProcessEnd::How::Signalled, process_->exitCode()};
        return end_;
    }

    std::string errorOutput() const override { return errors_.toStdString(); }

private:
    // Passes what the program wrote to its standard error on to the front end's own and keeps
    // the last part of it.
    void keepErrors() {
        const QByteArray more = process_->readAllStandardError();
        if (more.isEmpty()) return;
        std::cerr.write(more.constData(), more.size());
        std::cerr.flush();
        errors_ += more;
        if (errors_.size() > QtProcessStarter::kKeptErrorBytes)
            errors_ = errors_.right(QtProcessStarter::kKeptErrorBytes);
    }

    QProcess* process_;
    std::optional<ProcessEnd> end_;
    QByteArray errors_;
};

}  // namespace

std::unique_ptr<RunningProcess> QtProcessStarter::start(const std::filesystem::path& program,
                                                        const std::filesystem::path& workingFolder,
                                                        std::string* error) {
    auto* p = new QProcess;
    p->setProgram(QString::fromStdString(program.string()));
    p->setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    const pid_t parent = ::getpid();
    p->setChildProcessModifier([parent] { EndWithParent(parent); });
    p->start(QIODevice::ReadOnly);  // read: its standard error
    if (!p->waitForStarted(-1)) {
        if (error) *error = p->errorString().toStdString();
        delete p;
        return nullptr;
    }
    current_ = p;
    return std::make_unique<QtRunningProcess>(p);
}

void QtProcessStarter::waitForEndOrEvents(std::chrono::milliseconds upTo) {
    if (!running()) return;
    QEventLoop loop;
    QObject::connect(current_.data(), &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(upTo, &loop, &QEventLoop::quit);
    loop.exec();
}

bool QtProcessStarter::running() const { return current_ && current_->state() != QProcess::NotRunning; }

void QtProcessStarter::stop() {
    if (running()) current_->kill();
}

}  // namespace morv::platform
