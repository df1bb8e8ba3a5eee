#pragma once
// Message and input boxes with the classic button and icon flags and results.
// The program installs the Qt implementation (ui/), tests install ScriptedBoxes.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Buttons
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// The box stands in front of every window, also of other programs', and keeps the keys until
// it is answered: everything waits for it.
constexpr int vbSystemModal = 4096;
// Results
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The result a box gives when it is closed without a choice (Escape / the window's close):
// Cancel where there is one, No for Yes/No, else the first button.
int default_close_result(int flags);

class Boxes {
public:
    virtual ~Boxes() = default;
    // text and title in Windows-1252; an empty title means the program's title.
    virtual int msg_box(const std::string& text, int flags, const std::string& title) = 0;
    // Returns the text typed, or "" when cancelled.
    virtual std::string input_box(const std::string& prompt, const std::string& title,
                                  const std::string& default_text) = 0;
    virtual void beep() {}
};

// The implementation in use. Without one installed, boxes are written to stderr and
// answered with default_close_result (input boxes with "").
Boxes& boxes();
// Installs an implementation and returns the previous one.
std::unique_ptr<Boxes> set_boxes(std::unique_ptr<Boxes> b);

int MsgBox(const std::string& text, int flags = vbOKOnly, const std::string& title = "");
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& default_text = "");
void Beep();

// Answers boxes from a queue, records every question, and reports an unexpected one
// (a box with no answer queued) through on_unexpected, then answers default_close_result.
class ScriptedBoxes : public Boxes {
public:
    struct Asked {
        bool input = false;
        std::string text;
        std::string title;
        int flags = 0;
        std::string default_text;
    };

    void answer(int result) { msg_answers.push_back(result); }
    void answer_input(const std::string& text) { input_answers.push_back(text); }

    int msg_box(const std::string& text, int flags, const std::string& title) override;
    std::string input_box(const std::string& prompt, const std::string& title,
                          const std::string& default_text) override;
    void beep() override { ++beeps; }

    std::vector<Asked> asked;
    std::deque<int> msg_answers;
    std::deque<std::string> input_answers;
    int beeps = 0;
    std::function<void(const std::string&)> on_unexpected;
};

} // namespace platform
