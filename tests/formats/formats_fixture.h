#pragma once
// Set-up of the waypoint file job tests: the import fixture of the list tests (fresh states,
// shipped texts and datum file, scripted boxes and duplicate dialog), a fresh file job state,
// a temporary folder, and a builder of binary files field by field.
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
};

} // namespace formatstest
