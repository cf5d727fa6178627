// message_box.h - message boxes behind an interface, so that a test scripts the answers.
//
// Texts are UTF-8. A window binds MessageBox to the platform's dialogs; tests use
// ScriptedMessageBox, which records every message and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace morv::platform {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // A message with an OK button.
    virtual void inform(const std::string& text, const std::string& title = {}) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title = {}) = 0;
};

class ScriptedMessageBox : public MessageBox {
public:
    struct Shown {
        std::string text;
        std::string title;
        bool question = false;
    };

    // The answer to the next question; questions beyond the script are answered No.
    void setNextAnswer(bool yes) { answers_.push_back(yes); }

    void inform(const std::string& text, const std::string& title = {}) override {
        shown.push_back({text, title, false});
    }
    bool askYesNo(const std::string& text, const std::string& title = {}) override {
        shown.push_back({text, title, true});
        if (answers_.empty()) return false;
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }

    std::vector<Shown> shown;  // every message and question, in order

private:
    std::deque<bool> answers_;
};

}  // namespace morv::platform
