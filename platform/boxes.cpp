/*
 * Sends message boxes, input boxes and beeps to one replaceable implementation. The free functions
 * fetch it through boxes() on each call, which falls back on a stderr writer that answers at once
 * while none is installed. The scripted implementation records each question and takes its answers
 * from two queues, one for each kind of box.
 */
#include "platform/boxes.h"

#include <cstdio>

#include "platform/error.h"
#include "platform/text.h"

namespace platform {

int default_close_result(int flags) {
    // The low three bits hold the button set, icons and the default button lie above: vbYesNo +
    // vbQuestion is 36, 36 & 7 is 4, so the result is vbNo.
    switch (flags & 7) {
    case vbOKCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbRetryCancel: return vbCancel;
    default: return vbOK;
    }
}

namespace {

// Without a window system: the question goes to stderr and is closed at once.
class StderrBoxes : public Boxes {
public:
    int msg_box(const std::string& text, int flags, const std::string& title) override {
        int r = default_close_result(flags);
        std::fprintf(stderr, "[%s] %s (answered %d)\n", utf8_from_cp1252(title.empty() ? app_title() : title).c_str(),
                     utf8_from_cp1252(text).c_str(), r);
        return r;
    }
    std::string input_box(const std::string& prompt, const std::string& title,
                          const std::string& default_text) override {
        std::fprintf(stderr, "[%s] %s (cancelled)\n", utf8_from_cp1252(title.empty() ? app_title() : title).c_str(),
                     utf8_from_cp1252(prompt).c_str());
        return "";
    }
};

std::unique_ptr<Boxes>& installed() {
    static std::unique_ptr<Boxes> b;
    return b;
}

} // namespace

Boxes& boxes() {
    static StderrBoxes fallback;
    auto& b = installed();
    return b ? *b : static_cast<Boxes&>(fallback);
}

std::unique_ptr<Boxes> set_boxes(std::unique_ptr<Boxes> b) {
    // The caller now owns the old implementation, and references got from boxes() earlier end with
    // it. A null b brings the stderr fallback back.
    std::unique_ptr<Boxes> previous = std::move(installed());
    installed() = std::move(b);
    return previous;
}

int MsgBox(const std::string& text, int flags, const std::string& title) {
    return boxes().msg_box(text, flags, title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& default_text) {
    return boxes().input_box(prompt, title, default_text);
}

void Beep() { boxes().beep(); }

int ScriptedBoxes::msg_box(const std::string& text, int flags, const std::string& title) {
    // Recorded before an answer is looked for, so that an unexpected question is in the list too.
    asked.push_back({false, text, title, flags, ""});
    if (msg_answers.empty()) {
        if (on_unexpected) on_unexpected(text);
        return default_close_result(flags);
    }
    int r = msg_answers.front();
    msg_answers.pop_front();
    return r;
}

std::string ScriptedBoxes::input_box(const std::string& prompt, const std::string& title,
                                     const std::string& default_text) {
    asked.push_back({true, prompt, title, 0, default_text});
    if (input_answers.empty()) {
        if (on_unexpected) on_unexpected(prompt);
        return "";
    }
    std::string r = input_answers.front();
    input_answers.pop_front();
    return r;
}

} // namespace platform
