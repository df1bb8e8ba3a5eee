#pragma once
// Message and input boxes on Qt widgets, installed by the program at start.
#include "platform/boxes.h"

namespace ui {

class QtBoxes : public platform::Boxes {
public:
    int msg_box(const std::string& text, int flags, const std::string& title) override;
    std::string input_box(const std::string& prompt, const std::string& title,
                          const std::string& default_text) override;
    void beep() override;
};

} // namespace ui
