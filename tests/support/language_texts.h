#pragma once
// Loads the shipped language texts for tests that look texts up. The lookup opens
// pelmoro.res by bare name and ends the program when it is missing, so tests whose current
// folder holds no language file call this first (after app::reset_state()). The file is
// built from data/pelmoro.txt into a temporary folder; the loaded table then stays in use,
// whatever folder is current, until app::res_txt_reset() or a change of app::state().sprache.
// Header-only: the test executables that include it link the app library.
#include <memory>
#include <string>

#include "app/restxt.h"
#include "support/temp_dir.h"

namespace testsupport {

inline void load_shipped_texts() {
    TempDir dir;
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                        dir.file("pelmoro.res"), true);
    CurrentFolderScope here(dir.path());
    app::res_txt_reset();
    app::res_txt(1520); // any text that exists: the first lookup loads the table
}

// The shipped language file in a folder of its own that is current while the object lives:
// a change of app::state().sprache reads it again there, as the language menu does.
class ShippedTextsFolder {
public:
    ShippedTextsFolder() {
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", dir_.file("pelmoro.res"),
                            true);
        here_ = std::make_unique<CurrentFolderScope>(dir_.path());
    }

private:
    TempDir dir_;
    std::unique_ptr<CurrentFolderScope> here_;
};

} // namespace testsupport
