// The start-up's update of shipped data files: a ".ini_" copy becomes the ".ini" file when
// that is missing, and is deleted when the file exists in any letter case.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace ui {
void ini_aktualisieren(const std::string& name);
}

namespace {

TEST(IniAktualisieren, CopyReplacesOnlyAMissingFile) {
    struct Case {
        const char* existing;   // the ".ini" file present before, "" for none
        const char* copy;       // the shipped copy's name
        const char* name;       // the name start-up asks for
        const char* expect_ini; // the file that must hold the content afterwards
        const char* expect_text;
    };
    const Case cases[] = {
        {"", "symbol_2.ini_", "symbol_2", "symbol_2.ini", "new"},
        {"symbol_2.ini", "symbol_2.ini_", "symbol_2", "symbol_2.ini", "old"},
        {"SYMBOL_2.INI", "symbol_2.ini_", "symbol_2", "SYMBOL_2.INI", "old"},
        {"Datum.ini", "DATUM.INI_", "Datum", "Datum.ini", "old"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        testsupport::CurrentFolderScope here(dir.path());
        if (*c.existing) dir.write(c.existing, "old");
        dir.write(c.copy, "new");
        ui::ini_aktualisieren(c.name);
        EXPECT_FALSE(platform::file_exists(dir.file(c.copy))) << c.copy << " must be gone";
        EXPECT_EQ(dir.read(c.expect_ini), c.expect_text) << c.existing << " / " << c.copy;
        // Never two files that differ only in letter case.
        int count = 0;
        for (const auto& e : platform::list_dir(dir.path())) count += e.is_file;
        EXPECT_EQ(count, 1) << c.existing << " / " << c.copy;
    }
}

} // namespace
