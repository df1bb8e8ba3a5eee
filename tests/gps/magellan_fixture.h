/*
 * Google Test fixtures that put the program's global state into a known condition and take down
 * the hooks a test leaves behind. In serial tests the simulator's device goes into the ini file
 * before a transfer job runs, and results are then read from the headless job windows and the
 * model's list. In drive tests folders in the temporary directory stand in for removable drives,
 * and a queue of names answers the file choice. State and hooks are process-wide, so setup and
 * teardown must stay paired.
 */
#pragma once
// Magellan tests: a unit on the serial port (a simulated one on a pseudo-terminal) or a unit
// mounted as a drive (a folder tree), with the list, the positions and the jobs prepared.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "gps/magellan.h"
#include "gps/selmagfile.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"
#include "model/standins.h"
#include "support/magellan_sim.h"

using namespace gps;
using testsupport::mag_satz;
using testsupport::MagellanSim;

class Magellan : public GpsFixture {
protected:
    // The geo reset comes first, because the position formats, datums and selections set after it
    // belong to the same state. A failed read of Datum.ini is recorded by EXPECT_TRUE, but the
    // constructor runs on.
    Magellan() {
        app::state().profil = "Test";
        app::state().gps_protokoll = 1;
        app::state().gps_zeichensatz = -4; // names pass unchanged
        app::state().gps_name_len = 20;
        app::state().gps_max_wp = 500;
        geo::reset_state();
        geo::posform_builtin_fill();
        EXPECT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        jobs_installieren();
        link_installieren();
        magellan_installieren();
    }
    // Hooks may hold lambdas that capture a test's locals by reference, so they must not outlive
    // the test.
    ~Magellan() override {
        app::set_link_oeffnen(nullptr);
        wpt_nachbarn() = WptNachbarn{};
        selmagfile_zeigen() = nullptr;
        geo::reset_state();
    }
    void verbinden(const MagellanSim& sim) {
        dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\n");
    }
    void lesen() { app::job_starten("W_L"); }
    const std::string& op2() const { return app::headless_job_windows().op2_anz; }
    // Gives nullptr for an unknown name. The pointer refers into the list itself, so look it up
    // again after a transfer or reset.
    const model::wayp_rec* wp(const std::string& name) const {
        const int32_t k = model::wayp_suchen(name, "");
        return k < 0 ? nullptr : &model::state().wayp[static_cast<size_t>(k)];
    }
    // Cuts the checksum: "$PMGNCSM,3D*.." becomes "$PMGNCSM,3D". A sentence without '*' stays
    // whole, since find then gives npos.
    static std::vector<std::string> bodies(const std::vector<std::string>& v) {
        std::vector<std::string> out;
        for (const std::string& s : v) out.push_back(s.substr(0, s.find('*')));
        return out;
    }
    static constexpr WpAuswahl alle{true, false, false, false};
};

// Waypoint sentences of a unit: every field, feet, no altitude, the standard sentence, a
// comment without an icon field.
inline std::vector<std::string> einheit_wegpunkte() {
    return {
        mag_satz("PMGNWPL,4712.345,N,00830.500,E,512,M,HOME,at the lake,c"),
        mag_satz("PMGNWPL,0730.000,S,07415.250,W,1000,F,PEAK,summit,x"),
        mag_satz("PMGNWPL,5100.000,N,00000.120,W,,,FLAT,no height,a"),
        mag_satz("PMGNWPL,3300.000,N,01100.000,E,7,M,NOICON,plain"),
        mag_satz("GPWPL,4800.000,N,01100.000,E,STD"),
    };
}

inline constexpr double semi = 2147483648.0;
// Degrees to semicircles, 2^31 for 180 degrees: 90 gives 1073741824. Exactly 180 would not fit
// int32_t.
inline int32_t s(double grad) { return static_cast<int32_t>(std::lround(semi * grad / 180)); }


// --- The unit as a drive ---

class MagDrive : public Magellan {
protected:
    MagDrive() {
        app::state().gps_port = 100;
        d_ = dir_.path() + "/D";
        e_ = dir_.path() + "/E";
        ::mkdir(d_.c_str(), 0700);
        ::mkdir(e_.c_str(), 0700);
        // Two drives are offered, but just E gets a unit_id.dat.
        platform::set_removable_drives(std::vector<std::string>{d_, e_});
        einheit("E", "eXplorist 500");
    }
    void einheit(const std::string& lw, const std::string& id) {
        ::mkdir((dir_.path() + "/" + lw + "/USBTRANS").c_str(), 0700);
        dir_.write(lw + "/USBTRANS/unit_id.dat", id + "\r\n");
    }
    // Creates one level only, so parent folders must exist first.
    void ordner(const std::string& rel) { ::mkdir((dir_.path() + "/" + rel).c_str(), 0700); }
    // The choice window: the name typed (or kept) and OK.
    void waehlen(std::vector<std::string> namen) {
        // Shared, so that copies of the hook use up one queue. With {"=", "a.upt"} the first
        // showing keeps the offered name, the second sets a.upt, and later ones change nothing.
        auto q = std::make_shared<std::vector<std::string>>(std::move(namen));
        selmagfile_zeigen() = [q] {
            if (q->empty()) return;
            if ((*q)[0] != "=") selmagfile().filnam = (*q)[0];
            q->erase(q->begin());
        };
    }
    std::string d_, e_;
    static constexpr const char* fmt = "$PMGNFMT,%WPL,LAT,HEMI,LON,HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII";
};
