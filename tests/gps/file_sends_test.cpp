// Sends that write a file (a Magellan unit's drive, a Garmin unit's GPX folder, the phone
// folder) onto a target that cannot take it: the failure is said once, in the chosen
// language, and no window is left saying what is not so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/jobs.h"
#include "app/restxt.h"
#include "draw/trackpoints.h"
#include "gps/rte_transfer.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_transfer.h"
#include "magellan_fixture.h"
#include "model/import.h"
#include "model/routes.h"
#include "support/temp_dir.h"

namespace {

// Answers as scripted and notes, as each box is asked, what the job window and the status
// window show beside it.
class BoxMitFenstern : public platform::ScriptedBoxes {
public:
    struct Frage {
        std::string text, op_anz, op2_anz, op2_anz2;
        bool op2_sichtbar;
    };
    int msg_box(const std::string& text, int flags, const std::string& title) override {
        const app::HeadlessJobWindows& w = app::headless_job_windows();
        fragen.push_back({text, w.anz, w.op2_anz, w.op2_anz2, w.op2_sichtbar});
        return ScriptedBoxes::msg_box(text, flags, title);
    }
    std::vector<Frage> fragen;
};

class FileSends : public Magellan {
protected:
    FileSends() {
        draw::reset_state();
        app::state().gps_max_routen = 20;
        app::state().gps_wp_pro_route = 30;
        app::state().gps_max_trackp = 10000;
        app::state().gps_max_trackp_gesp = 10000;
        app::state().mark_von = -1;
        app::state().mark_bis = 0;
        app::state().gps_port = 100;
        e_ = dir_.path() + "/E";
        ::mkdir(e_.c_str(), 0700);
        platform::set_removable_drives(std::vector<std::string>{e_});
    }
    ~FileSends() override { draw::reset_state(); }

    // Three waypoints, a route through them and a track of three points.
    void daten() {
        for (int i = 0; i < 3; ++i) {
            model::wayp_io_rec r;
            r.name = "W" + std::to_string(i);
            r.comment = "point " + std::to_string(i);
            r.lat = s(47.1 + 0.01 * i);
            r.lon = s(8.5);
            model::wayp_import(r, -1);
        }
        model::wayp_io_rec ende;
        model::wayp_import(ende, 3);
        model::route_rec r;
        model::route_name_set(r, "TOUR");
        r.keys = model::wayp_key(0) + "$" + model::wayp_key(1) + "$" + model::wayp_key(2) + "$";
        model::state().route.push_back(r);
        model::state().route_max = 0;
        draw::DrawState& d = draw::state();
        d.track_max = 0;
        d.track_namen = {"walk.t"};
        d.trackp.assign(3, draw::trackp_rec{});
        for (int i = 0; i < 3; ++i) {
            d.trackp[static_cast<size_t>(i)].lat = s(47.2 + 0.001 * i);
            d.trackp[static_cast<size_t>(i)].lon = s(8.4);
            d.trackp[static_cast<size_t>(i)].time = 1000000000 + 60 * i;
            d.trackp[static_cast<size_t>(i)].pulse = draw::pulse_none;
            d.trackp[static_cast<size_t>(i)].alt = model::alt_none;
        }
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        d.trackp_max = 2;
    }
    // Drive E is a Magellan unit whose folder for the kind is ordner.
    void magellan(const std::string& ordner) {
        app::state().gps_protokoll = 1;
        ::mkdir((e_ + "/USBTRANS").c_str(), 0700);
        dir_.write("E/USBTRANS/unit_id.dat", "eXplorist\r\n");
        ::mkdir((e_ + "/" + ordner).c_str(), 0700);
    }
    // Drive E is a Garmin unit that takes GPX files in Garmin/GPX.
    void garmin() {
        app::state().gps_protokoll = 0;
        dir_.write("E/Garmin/GarminDevice.xml",
                   "<Device><MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>Garmin/GPX</Path>"
                   "<FileExtension>gpx</FileExtension></Location><TransferDirection>InputToUnit</TransferDirection>"
                   "</File></DataType></MassStorageMode></Device>");
        ::mkdir((e_ + "/Garmin/GPX").c_str(), 0700);
    }
    // The phone folder of the profile.
    void telefon() {
        app::state().gps_protokoll = -2;
        ::mkdir((dir_.path() + "/phone").c_str(), 0700);
        app::ini_write("Test", "Path_GPX", dir_.path() + "/phone");
    }
    std::string e_;
};

} // namespace

// Each send onto a drive that is full (the file size limit stands in for one), into a folder
// that cannot take a file (a plain file stands where the folder is) or over a file without
// write rights (mode 444), all of which hold for the administrator too: one box says in the
// chosen language that the file could not be written, while neither the job window nor the
// status window says anything of the transfer, and no empty status window stays after OK. A
// file of the unit that was to be replaced stays as it was; no new file is left.
TEST_F(FileSends, AFailedSendSaysSoAndLeavesNoWindowThatIsNotTrue) {
    const WpAuswahl wegpunkte{true, false, false, false, {}, 1};
    const WpAuswahl routen{false, false, true, false, {}, 1};
    enum class Ziel { voll, kein_ordner, gesperrt };
    struct Fall {
        const char* was;
        std::function<void()> einheit;
        const char* datei;       // below the test folder
        Ziel ziel;
        std::function<void()> senden;
        const char* prozedur;
        bool da;                 // the file is there and is replaced after the question
    };
    const std::vector<Fall> faelle = {
        {"Magellan waypoints, full", [this] { magellan("My POIs"); }, "E/My POIs/new.upt", Ziel::voll,
         [&] { G_W_schreiben(wegpunkte); }, "G_W_schreiben", false},
        {"Magellan waypoints over the unit's file, full", [this] { magellan("My POIs"); }, "E/My POIs/new.upt",
         Ziel::voll, [&] { G_W_schreiben(wegpunkte); }, "G_W_schreiben", true},
        {"Magellan track over the unit's file, full", [this] { magellan("Track Logs"); }, "E/Track Logs/new.trk",
         Ziel::voll, [] { G_T_schreiben(); }, "G_T_schreiben", true},
        {"phone waypoints over a file there, full", [this] { telefon(); }, "phone/trip.gpx", Ziel::voll,
         [&] { G_W_schreiben(wegpunkte); }, "D_W_Schreiben", true},
        {"Magellan waypoints over a file without write rights", [this] { magellan("My POIs"); },
         "E/My POIs/new.upt", Ziel::gesperrt, [&] { G_W_schreiben(wegpunkte); }, "G_W_schreiben", true},
        {"Magellan track over a file without write rights", [this] { magellan("Track Logs"); },
         "E/Track Logs/new.trk", Ziel::gesperrt, [] { G_T_schreiben(); }, "G_T_schreiben", true},
        {"phone track over a file without write rights", [this] { telefon(); }, "phone/trip.gpx", Ziel::gesperrt,
         [] { G_T_schreiben(); }, "D_T_Schreiben", true},
        {"Magellan waypoints, no folder", [this] { magellan("x"); }, "E/My POIs/new.upt", Ziel::kein_ordner,
         [&] { G_W_schreiben(wegpunkte); }, "G_W_schreiben", false},
        {"Magellan routes, full", [this] { magellan("Routes"); }, "E/Routes/new.rte", Ziel::voll,
         [&] { G_R_Schreiben(routen); }, "G_R_Schreiben", false},
        {"Magellan routes, no folder", [this] { magellan("x"); }, "E/Routes/new.rte", Ziel::kein_ordner,
         [&] { G_R_Schreiben(routen); }, "G_R_Schreiben", false},
        {"Magellan track, full", [this] { magellan("Track Logs"); }, "E/Track Logs/new.trk", Ziel::voll,
         [] { G_T_schreiben(); }, "G_T_schreiben", false},
        {"Magellan track, no folder", [this] { magellan("x"); }, "E/Track Logs/new.trk", Ziel::kein_ordner,
         [] { G_T_schreiben(); }, "G_T_schreiben", false},
        {"Garmin waypoints, full", [this] { garmin(); }, "E/Garmin/GPX/1Pelmoro.gpx", Ziel::voll,
         [&] { G_W_schreiben(wegpunkte); }, "D_W_Schreiben", false},
        {"Garmin track, full", [this] { garmin(); }, "E/Garmin/GPX/1Pelmoro.gpx", Ziel::voll,
         [] { G_T_schreiben(); }, "D_T_Schreiben", false},
        {"phone waypoints, full", [this] { telefon(); }, "phone/trip.gpx", Ziel::voll,
         [&] { G_W_schreiben(wegpunkte); }, "D_W_Schreiben", false},
        {"phone track, full", [this] { telefon(); }, "phone/trip.gpx", Ziel::voll, [] { G_T_schreiben(); },
         "D_T_Schreiben", false},
    };
    for (const Fall& f : faelle) {
        for (int16_t sprache : {0, 1}) {
            SCOPED_TRACE(std::string(f.was) + (sprache ? ", German" : ", English"));
            std::filesystem::remove_all(e_);
            std::filesystem::remove_all(dir_.file("phone"));
            ::mkdir(e_.c_str(), 0700);
            gps::reset_state();
            model::reset_state();
            draw::reset_state();
            app::reset_jobs();
            daten();
            app::state().sprache = sprache;
            app::res_txt_reset();
            f.einheit();
            const std::string datei = f.datei;
            const std::string pfad = dir_.file(datei);
            if (f.ziel == Ziel::kein_ordner) dir_.write(datei.substr(0, datei.rfind('/')), "");
            const std::string alt = "the unit's own file\r\n";
            if (f.da) dir_.write(datei, alt);
            if (f.ziel == Ziel::gesperrt) ASSERT_EQ(::chmod(pfad.c_str(), 0444), 0);
            selmagfile_zeigen() = [pfad] { selmagfile().filnam = pfad.substr(pfad.rfind('/') + 1); };
            auto b = std::make_unique<BoxMitFenstern>();
            BoxMitFenstern* box = b.get();
            if (f.da) box->answer(platform::vbOK); // replace it
            box->answer(platform::vbOK);
            box->answer_input("trip");
            auto vorher = platform::set_boxes(std::move(b));
            app::job_windows().op2_show(); // as the receiver command shows it
            {
                std::unique_ptr<testsupport::FileSizeLimit> grenze;
                if (f.ziel == Ziel::voll) grenze = std::make_unique<testsupport::FileSizeLimit>(100);
                f.senden();
            }
            const std::unique_ptr<platform::Boxes> gefragt = platform::set_boxes(std::move(vorher));
            selmagfile_zeigen() = nullptr;
            // The unit's file as it was; no new file and nothing beside it.
            if (f.da) {
                EXPECT_EQ(dir_.read(datei), alt);
            } else {
                EXPECT_FALSE(platform::file_exists(pfad));
            }
            if (f.ziel != Ziel::kein_ordner) {
                const std::filesystem::directory_iterator ordner(pfad.substr(0, pfad.rfind('/')));
                EXPECT_EQ(std::distance(ordner, std::filesystem::directory_iterator()), f.da ? 1 : 0);
            }
            ASSERT_EQ(box->fragen.size(), f.da ? 2u : 1u);
            if (f.da) {
                EXPECT_EQ(box->fragen[0].text, app::res_txt(3680) + "\r\n" + app::res_txt(3700, pfad));
            }
            const BoxMitFenstern::Frage& q = box->fragen.back();
            EXPECT_EQ(q.text, app::res_txt(10130, pfad) + " in " + f.prozedur);
            EXPECT_EQ(q.op_anz, "");
            EXPECT_EQ(q.op2_anz, "");
            EXPECT_EQ(q.op2_anz2, "");
            EXPECT_FALSE(app::headless_job_windows().op2_sichtbar);
            EXPECT_EQ(app::headless_job_windows().anz, "");
        }
    }
    app::state().sprache = 0;
}
