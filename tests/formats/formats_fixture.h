#pragma once
// Set-up of the waypoint file job tests: the import fixture of the list tests (fresh states,
// shipped texts and datum file, scripted boxes and duplicate dialog), a fresh file job state,
// a temporary folder, a wall clock standing still, and a builder of binary files field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "geo/state.h"
#include "model/import_fixture.h"
#include "model/save_commands.h"
#include "model/routes.h"
#include "model/standins.h"
#include "platform/date.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace formatstest {

// Little-endian bytes, written field by field as a layout table lists them.
class Bytes {
public:
    Bytes& i16(int v) {
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        d_.push_back(static_cast<char>(u & 0xFF));
        d_.push_back(static_cast<char>(u >> 8));
        return *this;
    }
    Bytes& i32(int64_t v) {
        const auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
        for (int k = 0; k < 4; ++k) d_.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    // A counted text: Int length, then the bytes.
    Bytes& txt(const std::string& s) {
        i16(static_cast<int>(s.size()));
        d_ += s;
        return *this;
    }
    // A fixed-length field padded with blanks.
    Bytes& fix(const std::string& s, size_t n) {
        std::string f = s.substr(0, n);
        f.resize(n, ' ');
        d_ += f;
        return *this;
    }
    Bytes& raw(const std::string& s) {
        d_ += s;
        return *this;
    }
    Bytes& ch(char c) {
        d_.push_back(c);
        return *this;
    }
    // Remembers the current length as a place where a file may end without damage.
    Bytes& ende_ok() {
        ok_.push_back(d_.size());
        return *this;
    }
    const std::string& data() const { return d_; }
    const std::vector<size_t>& ok_ends() const { return ok_; }
    size_t size() const { return d_.size(); }

private:
    std::string d_;
    std::vector<size_t> ok_;
};

class FormatsTest : public modeltest::ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        formats::reset_state();
        model::reset_save_state();
        app::state().zeitzone_heim = "+1";
        app::state().gps_symbolsatz = 0;
        model::state().wayp_format = "Waypoints";
    }
    void TearDown() override {
        formats::reset_state();
        model::reset_save_state();
        ImportTest::TearDown();
    }

    // Runs the reading job on a file.
    void lesen(const std::string& path, const std::string& buchst = "WR") {
        app::state().job_datei = path;
        formats::D_W_Lesen(buchst);
    }
    // Runs the writing job as the operations window's dispatcher does; true when "OK".
    bool schreiben(const std::string& path, const std::string& buchst) {
        app::state().job_datei = path;
        app::jobs().akt.clear();
        app::jobs().job_abbruch = 0;
        formats::D_W_Schreiben(buchst, false);
        return app::jobs().akt == "OK";
    }

    // The waypoints as read, and their count.
    const model::wayp_rec& wp(int32_t i) const { return model::state().wayp.at(static_cast<size_t>(i)); }
    int32_t anzahl() const { return model::state().wayp_max + 1; }
    // Empties the list as a new list does; the format key stays.
    void leeren() {
        const std::string key = model::state().wayp_format;
        model::reset_state();
        model::reset_import_batch();
        model::state().wayp_format = key;
    }
    // The list of the exchange format tests: MILL (a comment with a comma, time, symbol and
    // altitude) and SYD (a key tag, south and west, no time, no altitude) in their rows, and
    // the route "Tour" through both and through a key that is not in the list.
    void beispiel_liste() {
        model::ModelState& m = model::state();
        int32_t i = add_wp("MILL", "Old mill, river", 47.5, 8.25);
        m.wayp[static_cast<size_t>(i)].time = 1000;
        m.wayp[static_cast<size_t>(i)].symbol = 18;
        m.wayp[static_cast<size_t>(i)].alt = 1000;
        add_wp("SYD", "@ABC harbour", -33.8, -70.65);
        add_rows();
        model::route_rec r;
        r.name = model::route_name_fix("Tour");
        r.keys = "MILL$SYD@ABC$GONE$";
        r.color = 1;
        m.route = {r};
        m.route_max = 0;
    }
    // The lines of a text that ends its lines with CR LF.
    static std::vector<std::string> zeilen(const std::string& s) {
        std::vector<std::string> v;
        size_t p = 0;
        while (p < s.size()) {
            const size_t e = s.find("\r\n", p);
            v.push_back(s.substr(p, e - p));
            if (e == std::string::npos) break;
            p = e + 2;
        }
        return v;
    }
    // The bytes of a file of tests/data.
    static std::string testdatei(const std::string& name) {
        std::string d;
        EXPECT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/" + name, d)) << name;
        return d;
    }

    // Today at 00:00:01, the time the readers give a waypoint without one.
    static int32_t heute_00_00_01() {
        return static_cast<int32_t>((std::floor(platform::NowLocal()) - 32873) * 86400) + 1;
    }
    // Damaged input: every beginning of a good file (in steps of schritt bytes) and the head
    // of one followed by binary garbage are read without a crash or a hang; every message is
    // answered as closed.
    void beschaedigt_lesen(const std::string& ganz, size_t schritt, const std::string& muell_kopf,
                           const std::string& endung) {
        fragen_erlaubt();
        for (size_t n = 0; n < ganz.size(); n += schritt) {
            leeren();
            lesen(dir.write("cut" + endung, ganz.substr(0, n)));
        }
        std::string muell = muell_kopf;
        for (int i = 0; i < 500; ++i) muell += static_cast<char>((i * 37 + 11) & 0xFF);
        leeren();
        lesen(dir.write("junk" + endung, muell));
    }

    // Every length from none to the whole file, the places a file may be cut at.
    static std::vector<size_t> alle_stellen(const std::string& ganz) {
        std::vector<size_t> s;
        for (size_t n = 0; n <= ganz.size(); ++n) s.push_back(n);
        return s;
    }
    // A file cut short: ganz, a good file whose whole reading gives waypoints, is cut at each
    // of the places and read into a list that already holds one waypoint. Nothing may crash;
    // the waypoint already there stays first and unchanged; what is read is a beginning of the
    // whole file's waypoints, each with all its fields but the last one, and with the last one
    // too when the file ends just after a line end and zeilen_ganz says that a line is a whole
    // waypoint; the uncut file gives them all. Every message is one the whole file gives too,
    // or one of the reader's refusals (absagen: texts the message contains), and a refused file
    // adds nothing to the list; or a notice the reader gives on a damaged header without
    // refusing the file (hinweise: texts with "\x01" for the part the file puts in, such as a
    // datum cut short).
    void gekappt_pruefen(const std::string& ganz, const std::vector<size_t>& stellen,
                         const std::string& endung, const std::vector<std::string>& absagen,
                         bool zeilen_ganz = true, const std::vector<std::string>& hinweise = {}) {
        fragen_erlaubt();
        const auto mit_alter_liste = [this, &endung](const std::string& inhalt) {
            leeren();
            add_wp("KEEPOLD", "was there", 12.5, -3.25);
            model::state().wayp[0].time = 4711;
            model::state().wayp[0].alt = 77;
            model::state().wayp[0].symbol = 5;
            add_rows();
            boxes->asked.clear();
            lesen(dir.write("cut" + endung, inhalt));
            std::vector<std::string> texte;
            for (const auto& f : boxes->asked) texte.push_back(f.text);
            return texte;
        };
        const auto gleich = [](const model::wayp_rec& a, const model::wayp_rec& b) {
            return a.name == b.name && a.comment == b.comment && a.lat == b.lat && a.lon == b.lon &&
                   a.time == b.time && a.alt == b.alt && a.symbol == b.symbol && a.prox == b.prox &&
                   a.mode == b.mode;
        };
        const std::vector<std::string> ganz_meldungen = mit_alter_liste(ganz);
        std::vector<model::wayp_rec> ganz_wp;
        for (int32_t i = 1; i < anzahl(); ++i) ganz_wp.push_back(wp(i));
        ASSERT_FALSE(ganz_wp.empty()) << "the whole file gives waypoints";
        model::wayp_rec alt;
        alt.name = "KEEPOLD";
        alt.comment = "was there";
        alt.lat = wp(0).lat;
        alt.lon = wp(0).lon;
        alt.time = 4711;
        alt.alt = 77;
        alt.symbol = 5;
        alt.mode = wp(0).mode;
        alt.prox = wp(0).prox;

        for (size_t n : stellen) {
            ASSERT_LE(n, ganz.size());
            SCOPED_TRACE("cut after " + std::to_string(n) + " bytes: \"" + ganz.substr(0, n) + "\"");
            const std::vector<std::string> meldungen = mit_alter_liste(ganz.substr(0, n));
            ASSERT_GE(anzahl(), 1);
            EXPECT_TRUE(gleich(wp(0), alt)) << "the list already there stays: " << wp(0).name;
            const auto neu = static_cast<size_t>(anzahl() - 1);
            EXPECT_LE(neu, ganz_wp.size());
            const bool zeile_zu = n > 0 && ganz[n - 1] == '\n';
            if (n == ganz.size()) {
                EXPECT_EQ(neu, ganz_wp.size()) << "the whole file again";
            }
            for (size_t i = 0; i < neu && i < ganz_wp.size(); ++i) {
                if (i + 1 == neu && n < ganz.size() && !(zeilen_ganz && zeile_zu)) break;
                EXPECT_TRUE(gleich(wp(static_cast<int32_t>(i + 1)), ganz_wp[i]))
                    << "waypoint " << i << ": " << wp(static_cast<int32_t>(i + 1)).name << " / "
                    << wp(static_cast<int32_t>(i + 1)).comment << ", whole file: " << ganz_wp[i].name
                    << " / " << ganz_wp[i].comment;
            }
            bool abgelehnt = false;
            for (const std::string& m : meldungen) {
                bool bekannt = false;
                for (const std::string& g : ganz_meldungen) bekannt = bekannt || m == g;
                for (const std::string& a : absagen) {
                    if (m.find(a) != std::string::npos) {
                        bekannt = true;
                        abgelehnt = true;
                    }
                }
                for (const std::string& h : hinweise) {
                    const size_t stern = h.find('\x01');
                    const std::string vor = h.substr(0, stern);
                    const std::string nach = stern == std::string::npos ? "" : h.substr(stern + 1);
                    if (m.size() >= vor.size() + nach.size() && m.starts_with(vor) && m.ends_with(nach))
                        bekannt = true;
                }
                EXPECT_TRUE(bekannt) << "a message the reader gives no good or bad file: " << m;
            }
            if (abgelehnt) {
                EXPECT_EQ(neu, 0u) << "a refused file adds nothing";
            }
        }
    }

    // The index of a datum in the datum list.
    static int16_t datum_index(const std::string& name) {
        const auto& l = geo::state().datum_liste;
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == name) return static_cast<int16_t>(i);
        ADD_FAILURE() << "no datum " << name;
        return 0;
    }

    // For damaged input: every message and duplicate question is answered as closed,
    // without failing the test.
    void fragen_erlaubt() {
        boxes->on_unexpected = [](const std::string&) {};
        dialog->on_unexpected = [](const model::EinfuegQForm&) {};
    }

    testsupport::TempDir dir;
    // The readers give a waypoint without a time the moment of reading: with the clock
    // standing, reads at different moments (and the expected values) agree to the second.
    platform::FesteUhr uhr{1623752430.0}; // 2021-06-15 10:20:30 UTC
};

} // namespace formatstest
