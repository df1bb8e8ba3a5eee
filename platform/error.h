#pragma once
// Run-time errors of the program and the one way they are reported to the user.
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// An error with a user-visible text (Windows-1252). Procedures that "show the error's
// text followed by ' in ' and their name" catch these (and std::exception) at their boundary.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// A number did not fit the integer type it was converted to.
class Overflow : public Error {
public:
    Overflow() : Error("Overflow") {}
};

// Reading past the end of a binary or text file.
class EndOfFile : public Error {
public:
    EndOfFile() : Error("Input past end of file") {}
};

// The program's title, used by every message box that carries it ("PELmoro", "PELmoro 2").
const std::string& app_title();
void set_app_title(const std::string& title);

// Shows what(e) followed by " in " and proc in a critical message box with the program's title.
// proc may carry more, as in "Form_Load at 7".
void report_error(const std::exception& e, std::string_view proc);
// Same with an explicit text.
void report_error_text(std::string_view text, std::string_view proc);

} // namespace platform
