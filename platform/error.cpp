/*
 * Error reports end in one critical message box, its text joined here as "text in proc" and its
 * title read from shared state.
 */
#include "platform/error.h"

#include "platform/boxes.h"

namespace platform {

namespace {
// Being a function-local static, the title is constructed at its first use.
std::string& title_storage() {
    static std::string title = "PELmoro";
    return title;
}
} // namespace

const std::string& app_title() { return title_storage(); }

void set_app_title(const std::string& title) { title_storage() = title; }

void report_error_text(std::string_view text, std::string_view proc) {
    std::string msg(text);
    msg += " in ";
    msg += proc;
    MsgBox(msg, vbCritical, app_title());
}

void report_error(const std::exception& e, std::string_view proc) { report_error_text(e.what(), proc); }

} // namespace platform
