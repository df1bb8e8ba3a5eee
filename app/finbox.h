#pragma once
// The program's own input box: one value, or one of two alternative values.
// The window is provided by the user interface, which installs its implementation at start;
// tests install a scripted one.
#include <memory>
#include <string>

namespace app {

struct FinboxFrage {
    std::string prompt;   // question (Label1)
    std::string caption;  // window caption, already without "&"
    std::string def1;     // proposed value (Text1)
    std::string note;     // further explanation (Label2)
    std::string prompt2;  // question for the alternative value (Label3); empty: one value only
    std::string def2;     // proposed alternative value (Text2)
    bool flag = false;    // true: the Cancel button is the default button
};

class FinboxImpl {
public:
    virtual ~FinboxImpl() = default;
    // Shows the box modally; returns Text1, or Text1, a TAB and Text2 when prompt2 is given.
    virtual std::string ask(const FinboxFrage& f) = 0;
};

// Installs an implementation and returns the previous one. Without one, the box is asked
// through platform::InputBox as a one-value box (the answer is the first value).
std::unique_ptr<FinboxImpl> set_finbox_impl(std::unique_ptr<FinboxImpl> impl);

// The caption of the box: title without any "&"; "PELmoro" when that is empty.
std::string finbox_caption(const std::string& title);

std::string finbox(const std::string& prompt, const std::string& title, const std::string& def1,
                   const std::string& note, const std::string& prompt2, const std::string& def2,
                   bool flag);

} // namespace app
