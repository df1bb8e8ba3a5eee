/*
 * Asks for one value or two alternatives through the installed window, or through the platform's
 * plain input box while none is installed.
 */
#include "app/finbox.h"

#include "platform/boxes.h"
#include "platform/text.h"

namespace app {

namespace {

std::unique_ptr<FinboxImpl>& installed() {
    static std::unique_ptr<FinboxImpl> impl;
    return impl;
}

} // namespace

std::unique_ptr<FinboxImpl> set_finbox_impl(std::unique_ptr<FinboxImpl> impl) {
    std::unique_ptr<FinboxImpl> previous = std::move(installed());
    installed() = std::move(impl);
    return previous;
}

std::string finbox_caption(const std::string& title) {
    std::string c = platform::Replace(title, "&", "");
    return c.empty() ? std::string("PELmoro") : c;
}

// In the plain box def1 is proposed only while def2 is empty; with both given, it starts blank.
std::string finbox(const std::string& prompt, const std::string& title, const std::string& def1,
                   const std::string& note, const std::string& prompt2, const std::string& def2,
                   bool flag) {
    FinboxFrage f{prompt, finbox_caption(title), def1, note, prompt2, def2, flag};
    if (installed()) return installed()->ask(f);
    // A one-value box: the answer fills the first box, the alternative stays empty.
    std::string a = platform::InputBox(note.empty() ? prompt : prompt + "\n" + note, f.caption,
                                       !def1.empty() && def2.empty() ? def1 : std::string());
    // Keeps the two-value form with an empty second part: "5" becomes "5" and a TAB, and an empty
    // answer a lone TAB.
    return prompt2.empty() ? a : a + "\t";
}

} // namespace app
