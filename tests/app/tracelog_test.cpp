#include "app/tracelog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

namespace {

// The log lies in the program's folder, with exactly one "/" before its name.
TEST(LogDatei, LiesInTheProgramFolder) {
    struct Case {
        std::string folder;
        std::string want;
    };
    const Case cases[] = {
        {"/opt/pelmoro", "/opt/pelmoro/pelmoro.log"},
        {"/opt/pelmoro/", "/opt/pelmoro/pelmoro.log"},
        {"/", "/pelmoro.log"},
    };
    for (const Case& c : cases) {
        platform::set_program_folder(c.folder);
        EXPECT_EQ(app::log_datei(), c.want) << c.folder;
    }
    // Back to "not chosen yet", as no other test of this binary chooses one.
    platform::set_program_folder("");
}

} // namespace
