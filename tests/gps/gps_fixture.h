#pragma once
// A fresh receiver state for one test: the settings file, the program's folder (Garmin.ini,
// the log) and the language file in an empty folder, scripted message boxes, the link on
// port COM1, which the settings map to the device of a simulated receiver.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "support/garmin_sim.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

// The job windows of a test that keep every text op showed, in turn.
class AnzeigeVerlauf : public app::HeadlessJobWindows {
public:
    AnzeigeVerlauf() : vorher_(app::set_job_windows(this)) {}
    ~AnzeigeVerlauf() override { app::set_job_windows(vorher_); }
    void set_anz(const std::string& t) override {
        HeadlessJobWindows::set_anz(t);
        verlauf.push_back(t);
    }
    // The texts shown of the language text number text (identification and count filled
    // in), in turn.
    std::vector<std::string> mit_text(int text, const std::string& ident) const {
        const std::string form = app::res_txt(text, ident, "\x01");
        const std::string vorn = form.substr(0, form.find('\x01')), hinten = form.substr(form.find('\x01') + 1);
        std::vector<std::string> out;
        for (const std::string& t : verlauf)
            if (t.size() >= vorn.size() + hinten.size() && t.compare(0, vorn.size(), vorn) == 0 &&
                t.compare(t.size() - hinten.size(), hinten.size(), hinten) == 0)
                out.push_back(t);
        return out;
    }
    std::vector<std::string> verlauf;

private:
    app::JobWindows* vorher_;
};

// The receiving status of a download: its text (identification, "#") with first, then with
// every count from 1 to bis.
inline std::vector<std::string> empfang_zaehlt(int text, const std::string& ident, const std::string& first, int bis) {
    std::vector<std::string> out = {app::res_txt(text, ident, first)};
    for (int k = 1; k <= bis; ++k) out.push_back(app::res_txt(text, ident, k));
    return out;
}

class GpsFixture : public ::testing::Test {
protected:
    GpsFixture() : cwd_(dir_.path()) {
        app::reset_state();
        model::reset_state();
        app::reset_jobs();
        gps::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
        app::state().ini_datei = dir_.file("pelmoro.ini");
        platform::set_program_folder(dir_.path());
        app::state().gps_port = 1;
        app::state().garmin_CommPort = 1;
    }
    ~GpsFixture() override {
        gps::reset_state();
        app::log_schliessen_fuer_tests();
        platform::set_program_folder("");
        platform::set_removable_drives(std::nullopt);
        app::res_txt_reset();
        app::reset_jobs();
        model::reset_state();
        app::reset_state();
    }

    // COM1 opens the simulated receiver's device.
    void verbinden(const testsupport::GarminSim& sim) {
        dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\n");
    }
    // Turns the communication log on (into pelmoro.log of the folder).
    void log_an() {
        boxes_->answer(platform::vbOK);
        app::log_schalter();
        ASSERT_TRUE(app::trace_log());
    }
    std::string log_text() const { return dir_.read("pelmoro.log"); }
    // Shipped data files (Garmin.ini, the symbol tables) copied into the program's folder.
    void daten_kopieren(std::initializer_list<const char*> namen) {
        for (const char* n : namen) {
            std::string t;
            ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/../../data/" + n, t)) << n;
            dir_.write(n, t);
        }
    }
    // The full symbol set (16-bit receiver numbers) from the shipped table.
    void symbole_laden() {
        std::string tab;
        platform::read_file(std::string(PELMORO_TEST_DATA) + "/../../data/SYMBOL_3.INI", tab);
        dir_.write("SYMBOL_3.INI", tab);
        app::state().gps_symbolsatz = 2;
    }

    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};
