// modal_script.h - answers the modal dialogs a command opens, as a person would: each step waits
// until a modal window of its type is the active one, then acts on it (types a name, presses a
// key, clicks a button). Steps run in order, each once. A step that does not come within the
// time limit closes whatever modal window is open, so that a test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>

namespace morv::app::testing {

class ModalScript : public QObject {
public:
    explicit ModalScript(int limitMs = 5000) : limitMs_(limitMs) {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(20);
        clock_.start();
    }
    ~ModalScript() override { timer_.stop(); }

    // The next step: when a modal window of type T is active, `act` runs on it.
    template <class T>
    ModalScript& then(std::string what, std::function<void(T*)> act) {
        steps_.push_back({std::move(what), [act](QWidget* w) {
                              T* t = qobject_cast<T*>(w);
                              if (t) act(t);
                              return t != nullptr;
                          }});
        return *this;
    }

    // The steps that did not come, by their descriptions; empty when all ran.
    std::string missing() const {
        std::string s;
        for (const Step& step : steps_) s += step.what + "; ";
        return s;
    }

private:
    struct Step {
        std::string what;
        std::function<bool(QWidget*)> act;  // false when the window is not of the step's type
    };

    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (steps_.empty()) return;
        if (clock_.elapsed() > limitMs_) {
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        if (!modal || busy_.contains(modal)) return;
        // The action may open a modal window of its own: it runs after this look has returned,
        // so that the script goes on looking while that window is up; the window acted on is
        // left alone until its action has returned.
        Step step = steps_.front();
        steps_.pop_front();
        busy_.insert(modal);
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [this, step, target, modal] {
            if (!target || !step.act(target)) steps_.push_front(step);
            busy_.remove(modal);
        });
    }

    QTimer timer_;
    QElapsedTimer clock_;
    int limitMs_;
    std::deque<Step> steps_;
    QSet<QWidget*> busy_;
};

}  // namespace morv::app::testing
