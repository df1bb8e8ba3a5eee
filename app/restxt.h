#pragma once
// Language texts: every user-visible text is looked up by number in pelmoro.res.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace app {

// A placeholder argument of res_txt: a text or a number, shown in its ordinary text form.
class TxtArg {
public:
    TxtArg(const std::string& s) : text_(s) {}
    TxtArg(const char* s) : text_(s) {}
    TxtArg(int v);
    TxtArg(long v);
    TxtArg(long long v);
    TxtArg(unsigned v);
    TxtArg(double v);
    TxtArg(float v) : TxtArg(static_cast<double>(v)) {}
    TxtArg(int16_t v) : TxtArg(static_cast<int>(v)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The text of number n in the current language with up to three "#" placeholders filled.
std::string res_txt(int n);
std::string res_txt(int n, const TxtArg& a1);
std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2);
std::string res_txt(int n, const TxtArg& a1, const TxtArg& a2, const TxtArg& a3);

// Rebuilds pelmoro.res from pelmoro.txt in the current folder (asks first).
void res_erzeugen();

} // namespace app
