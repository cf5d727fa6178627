// message_box.h - message boxes behind an interface, so that a test scripts the answers.
//
// Texts are UTF-8. A window binds MessageBox to the platform's dialogs; tests use
// ScriptedMessageBox, which records every message and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace morv::platform {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // A message with an OK button.
    virtual void inform(const std::string& text, const std::string& title = {}) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title = {}) = 0;
    // A question with OK and Cancel buttons; true for OK.
    virtual bool askOkCancel(const std::string& text, const std::string& title = {}) = 0;
};

class ScriptedMessageBox : public MessageBox {
public:
    enum class Buttons { Ok, YesNo, OkCancel };
    struct Shown {
        std::string text;
        std::string title;
        bool question = false;
        Buttons buttons = Buttons::Ok;
    };

    // The answer to the next question (true: Yes or OK); questions beyond the script are answered
    // No or Cancel.
    void setNextAnswer(bool yes) { answers_.push_back(yes); }

    void inform(const std::string& text, const std::string& title = {}) override {
        shown.push_back({text, title, false});
    }
    bool askYesNo(const std::string& text, const std::string& title = {}) override {
        return ask({text, title, true, Buttons::YesNo});
    }
    // Answered from the same script: true is OK.
    bool askOkCancel(const std::string& text, const std::string& title = {}) override {
        return ask({text, title, true, Buttons::OkCancel});
    }

    std::vector<Shown> shown;  // every message and question, in order

private:
    bool ask(Shown question) {
        shown.push_back(std::move(question));
        if (answers_.empty()) return false;
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }

    std::deque<bool> answers_;
};

}  // namespace morv::platform
