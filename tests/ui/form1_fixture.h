#pragma once
// A program folder in a temporary folder (settings file, Datum.ini, the language file built
// from the shipped text form, the symbol tables) and a main window whose outside effects are
// recorded: the modal start-up windows, the end of the program, the open and drawing
// commands, the save commands.
#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/files.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/main/form1.h"
#include "ui/main/op.h"

namespace form1test {

inline std::string data_file(const std::string& name) {
    return std::string(PELMORO_TEST_DATA) + "/../../data/" + name;
}

// A main window that records what its commands were asked to open.
class TestForm1 : public ui::Form1 {
public:
    std::vector<std::string> geoeffnet;   // wayp_datei_offen at each run of the open command
    int gefragt = 0;                      // runs of the open command with nothing pending
    std::vector<std::string> zeichnung;   // track_datei_offen at each run of the drawing command
    std::vector<std::string> ablauf;      // the start-up's outside steps in order
    std::function<void()> pruefen_beim_oeffnen;
    bool echt_oeffnen = false;            // the real open command runs instead of the record

    void Wayp_Datei_lesen_Click() override {
        if (echt_oeffnen) {
            ui::Form1::Wayp_Datei_lesen_Click();
            return;
        }
        if (pruefen_beim_oeffnen) pruefen_beim_oeffnen();
        app::AppState& a = app::state();
        if (a.wayp_datei_offen.empty()) ++gefragt;
        else geoeffnet.push_back(a.wayp_datei_offen);
        a.wayp_datei_offen.clear();
    }
    void zeich_akt_Click() override { zeichnung.push_back(app::state().track_datei_offen); }
};

class Form1Test : public ::testing::Test {
protected:
    Form1Test() : cwd_(platform::current_folder()), program_folder_(platform::program_folder()) {
        zuruecksetzen();
        app::res_build_file(data_file("pelmoro.txt"), dir_.file("pelmoro.res"), true);
        std::filesystem::copy_file(data_file("Datum.ini"), dir_.file("Datum.ini"));
        for (const char* s : {"SYMBOL_2.INI", "SYMBOL_3.INI", "SYMBOL_4.INI", "SYMBOL_5.INI"})
            std::filesystem::copy_file(data_file(s), dir_.file(s));
        platform::set_program_folder(dir_.path());
        app::state().ini_datei = dir_.file("pelmoro.ini");
        cle_ = app::register_job("CLE", ui::job_CLE);
        res_hook_ = app::set_res_fatal_hook([] { ADD_FAILURE() << "language file missing"; });
    }
    ~Form1Test() override {
        form_.reset();
        app::register_job("CLE", cle_);
        app::set_res_fatal_hook(res_hook_);
        platform::set_current_folder(cwd_);
        platform::set_program_folder(program_folder_);
        zuruecksetzen();
    }

    // Fresh program state (a window left from an earlier case goes first: it shows the list).
    void zuruecksetzen() {
        form_.reset();
        app::reset_state();
        app::res_txt_reset();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        model::reset_save_state();
        draw::reset_state();
    }

    void ini(const std::string& text) { dir_.write("pelmoro.ini", text); }
    std::string ini_text() const { return dir_.read("pelmoro.ini"); }

    // A new main window with recording hooks (no second-instance check unless a test asks).
    TestForm1& neues_fenster() {
        form_.reset();
        form_ = std::make_unique<TestForm1>();
        TestForm1* f = form_.get();
        f->programm_ende = [this, f] {
            ++ende_;
            f->ablauf.push_back("ende");
        };
        f->sellang_zeigen = [f] {
            f->ablauf.push_back("sellang");
            app::state().sprache = 1;
            app::res_txt(11); // the window loads the language file
            app::ini_write("Main", "Lang3", std::string(" 1"));
        };
        f->about_zeigen = [f] { f->ablauf.push_back("about"); };
        f->zweite_instanz = [] { return true; };
        f->wayp_speichern = [this] {
            ++wp_gespeichert_;
            return wp_speichern_ok_;
        };
        f->track_speichern = [this] {
            ++track_gespeichert_;
            return track_speichern_ok_;
        };
        return *f;
    }
    // Starts the window as the program does, with the language chosen and the list sorted by name.
    TestForm1& starten_in(int sprache) {
        ini("[Main]\r\nLang3= " + std::to_string(sprache) + "\r\n");
        TestForm1& f = starten();
        model::standin().form1.sort = 0;
        return f;
    }
    // Waypoints with these names (nothing else set), one row each in index order.
    void namen_liste(const std::vector<std::string>& namen) {
        model::ModelState& m = model::state();
        m.Waypl2.Clear();
        m.wayp.clear();
        for (const std::string& n : namen) {
            model::wayp_rec w;
            w.name = n;
            m.wayp.push_back(w);
        }
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
    }
    // Starts the window as the program does.
    TestForm1& starten() {
        TestForm1& f = neues_fenster();
        f.Form_Load();
        QApplication::processEvents();
        return f;
    }

    testsupport::TempDir dir_;
    testsupport::ScriptedBoxesScope boxes_;
    std::string cwd_;
    std::string program_folder_;
    app::JobFn cle_;
    app::ResFatalHook res_hook_;
    std::unique_ptr<TestForm1> form_;
    int ende_ = 0;
    int wp_gespeichert_ = 0, track_gespeichert_ = 0;
    bool wp_speichern_ok_ = true, track_speichern_ok_ = true;
};

} // namespace form1test
