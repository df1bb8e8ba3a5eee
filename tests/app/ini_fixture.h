#pragma once
// A fresh settings file for one test: an empty folder made current, the language file built
// there from the shipped text form, ini_datei pointing into it and scripted message boxes.
#include <gtest/gtest.h>

#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

class IniFixture : public ::testing::Test {
protected:
    IniFixture() : cwd_(dir_.path()) {
        app::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
        app::state().ini_datei = dir_.file("pelmoro.ini");
    }
    ~IniFixture() override {
        app::res_txt_reset();
        app::reset_state();
    }

    // Replaces the settings file with the given bytes.
    void ini_file(const std::string& bytes) { dir_.write("pelmoro.ini", bytes); }
    std::string ini_text() const { return dir_.read("pelmoro.ini"); }

    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};
