#pragma once
// The system clipboard through Qt: texts become Unicode on the way out and Windows-1252 on
// the way in. Installed at start with platform::set_clipboard.
#include "platform/clipboard.h"

namespace ui {

class QtClipboard : public platform::Clipboard {
public:
    std::string text() override;
    void set_text(const std::string& text) override;
};

} // namespace ui
