// The frames of the waypoint file jobs, with stub sections registered under test keys: what a
// section receives, the unknown-format path, errors, the closing and final steps.
#include "app/jobs.h"
#include "app/restxt.h"
#include "formats_fixture.h"
#include "platform/boxes.h"
#include "platform/error.h"

using formatstest::FormatsTest;

namespace {

// Each test registers stub sections under a key, runs a job through lesen, schreiben or
// D_W_Schreiben, and checks what the stub was handed and what state the job left. The stubs
// capture test locals by reference, so every registered key is noted and overwritten in TearDown;
// otherwise a later test could call into locals that are gone.
class JobsTest : public FormatsTest {
protected:
    void SetUp() override {
        FormatsTest::SetUp();
        model::state().wayp_format = "Test";
    }
    // Puts an entry with two empty sections over every key used. A key registered several times in
    // a loop stands in the list several times, which only repeats the same overwrite.
    void TearDown() override {
        for (const std::string& k : registered) formats::register_format(formats::FormatEintrag{k, {}, {}, false});
        FormatsTest::TearDown();
    }
    // Registering a key again replaces its entry. The loops below rely on this, since each round
    // registers a new stub under "Test".
    void registrieren(formats::FormatEintrag e) {
        registered.push_back(e.key);
        formats::register_format(e);
    }
    std::vector<std::string> registered;
};

// An empty list must give import mode -1 and an unchanged flag, a filled one -3 and the changed
// flag, although the stub reads nothing in either case.
TEST_F(JobsTest, ReadingSectionReceivesTheFramesState) {
    const struct {
        bool voll;
        int16_t modus;
        bool geaendert;
    } cases[] = {{false, -1, false}, {true, -3, true}};
    for (const auto& c : cases) {
        model::reset_state();
        model::state().wayp_format = "Test";
        app::state().gps_symbolsatz = 0;
        if (c.voll) {
            imp(io("ONE"), -1);
            end_batch();
        }
        // Not zero, so that the check on satz can tell an untouched symbol set from one switched
        // to zero. The import above ran with set 0.
        app::state().gps_symbolsatz = 2;
        formats::LeseJob gesehen;
        int16_t satz = -1, aktiv = -1;
        registrieren({"Test",
                      [&](formats::LeseJob& job) {
                          // The copies are taken inside the section, before lese_beginn gets the
                          // job: the activity flag is 2 only while the job runs and is back at 0
                          // when lesen returns.
                          gesehen = job;
                          satz = app::state().gps_symbolsatz;
                          aktiv = model::standin().datei_job_aktiv;
                          formats::lese_beginn(job);
                          return formats::LeseEnde::frueh;
                      },
                      {}, false});
        lesen("/nowhere/file.x", "R");
        EXPECT_EQ(gesehen.buchst, "R");
        EXPECT_EQ(gesehen.liste_war_voll, c.voll);
        EXPECT_EQ(gesehen.import_modus, c.modus);
        EXPECT_EQ(model::state().wayp_geaendert, c.geaendert) << "even though nothing was read";
        EXPECT_EQ(satz, 2);
        EXPECT_EQ(aktiv, 2);
        EXPECT_EQ(model::standin().datei_job_aktiv, 0);
        EXPECT_EQ(app::state().job_datei, "");
        EXPECT_FALSE(formats::state().waypl_sperre);
    }
}

// The true as the last field of the entry makes the job switch the symbol set to 0 for the
// section. The set must come back to 3 even when the section ends by an exception.
TEST_F(JobsTest, ForeignFormatsReadWithSymbolSetZeroAndTheSetComesBack) {
    app::state().gps_symbolsatz = 3;
    int16_t satz = -1;
    registrieren({"Test",
                  [&](formats::LeseJob&) {
                      satz = app::state().gps_symbolsatz;
                      throw platform::Error("Bad record");
                      // Never reached, but it gives the lambda the return type that the entry
                      // expects.
                      return formats::LeseEnde::geschlossen;
                  },
                  {}, true});
    // The answer is queued before the job, because the box is asked while lesen is still running.
    boxes->answer(platform::vbOK);
    lesen("/nowhere/file.x");
    EXPECT_EQ(satz, 0);
    EXPECT_EQ(app::state().gps_symbolsatz, 3);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Bad record in D_W_Lesen");
    EXPECT_FALSE(formats::state().waypl_sperre);
    EXPECT_EQ(model::standin().datei_job_aktiv, 0);
}

// The section reports tracks through datei_hat_tracks; without that flag job_datei is empty after
// reading, as the first test checks.
TEST_F(JobsTest, AFileWithTracksKeepsTheJobFile) {
    registrieren({"Test",
                  [&](formats::LeseJob& job) {
                      job.datei_hat_tracks = true;
                      return formats::LeseEnde::frueh;
                  },
                  {}, false});
    lesen("/some/file.gpx");
    EXPECT_EQ(app::state().job_datei, "/some/file.gpx");
}

TEST_F(JobsTest, UnknownFormatKeys) {
    for (const std::string key : {"NoSuchFormat", "waypoints"}) {
        model::state().wayp_format = key;
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        lesen("/x/in.dat");
        ASSERT_EQ(boxes->asked.size(), 1u) << key;
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2480, "/x/in.dat")) << key;
        EXPECT_EQ(app::state().job_datei, "") << key;
    }
    // Writing: no file, no "OK"; Mapsource can be read only.
    for (const std::string key : {"NoSuchFormat", "Mapsource", "Geocaching"}) {
        model::state().wayp_format = key;
        boxes->asked.clear();
        boxes->answer(platform::vbOK);
        EXPECT_FALSE(schreiben(dir.file("out.dat"), "WR")) << key;
        ASSERT_EQ(boxes->asked.size(), 1u) << key;
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(2480, dir.file("out.dat"))) << key;
        // "OK" in akt is the sign of a finished job, so it must stay empty here.
        EXPECT_EQ(app::jobs().akt, "") << key;
        EXPECT_EQ(model::standin().datei_job_aktiv, 0) << key;
    }
}

TEST_F(JobsTest, SortEntryTenResortsAndKeepsTheProgressText) {
    imp(io("ONE"), -1);
    end_batch();
    // The new sort runs when the job closes, after the stub has set its text, and must not replace
    // "read 7".
    model::standin().form1.sort = 10;
    registrieren({"Test",
                  [&](formats::LeseJob& job) {
                      app::op_anz("read 7");
                      formats::lese_abschluss(job, 1);
                      return formats::LeseEnde::geschlossen;
                  },
                  {}, false});
    boxes->on_unexpected = nullptr; // the sort may report what it does
    lesen("/x/in.dat");
    EXPECT_EQ(app::headless_job_windows().anz, "read 7");
}

// The keys are a "$" followed by the key strings of the chosen routes in order. RM takes routes 1
// and 3 from selfil, giving "$" + "B$C$" + "A$B$"; for a receiver it takes route 0 from selwp,
// giving "$A$", so only row 0 is chosen.
TEST_F(JobsTest, WritingSectionReceivesTheChosenRoutesKeys) {
    for (auto r : {io("A", "", 1, 1), io("B", "", 2, 2), io("C", "", 3, 3)}) imp(r, -1);
    end_batch();
    model::ModelState& s = model::state();
    s.route.resize(4);
    s.route[0].keys = "A$";
    s.route[1].keys = "B$C$";
    s.route[2].keys = "C$";
    s.route[3].keys = "A$B$";
    // The highest index, not the count: four routes give 3.
    s.route_max = 3;
    formats::state().selfil.routen_m = {false, true, false, true};
    formats::state().selwp.routen_m = {true};
    const struct {
        std::string buchst;
        bool geraet;
        std::string keys;
        std::vector<int32_t> rows;   // indexes chosen by the row rules
    } cases[] = {
        {"WR", false, "$A$B$C$C$A$B$", {0, 1, 2}},
        {"W", false, "", {0, 1, 2}},
        {"RM", false, "$B$C$A$B$", {0, 1, 2}},
        {"RM", true, "$A$", {0}},
        {"WM", false, "", {}},
        {"R", false, "$A$B$C$C$A$B$", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        formats::SchreibJob gesehen;
        std::vector<int32_t> rows;
        registrieren({"Test", {},
                      [&](formats::SchreibJob& job) {
                          gesehen = job;
                          for (int32_t row = 0; row <= s.wayp_max; ++row) {
                              // A negative result means that the row is not chosen.
                              const int32_t i = formats::zeile_gewaehlt(job, row, true);
                              if (i >= 0) rows.push_back(i);
                          }
                          formats::schreib_abschluss(job, false);
                      },
                      false});
        // D_W_Schreiben is called directly to pass the receiver flag, so the file name is set by
        // hand. Clearing akt keeps the "OK" of the round before from passing the check.
        app::state().job_datei = "/x/out";
        app::jobs().akt.clear();
        formats::D_W_Schreiben(c.buchst, c.geraet);
        EXPECT_EQ(app::jobs().akt, "OK") << c.buchst << ": other formats give OK always";
        EXPECT_EQ(gesehen.buchst, c.buchst);
        EXPECT_EQ(gesehen.geraet, c.geraet);
        EXPECT_EQ(gesehen.routen_keys, c.keys) << c.buchst << (c.geraet ? " for a receiver" : "");
        EXPECT_EQ(rows, c.rows) << c.buchst;
    }
}

// The text of the exception gets the name of the job appended, the box is asked once, and the
// activity flag returns to 0 as after a normal end.
TEST_F(JobsTest, AWritingErrorIsReportedWithoutOK) {
    registrieren({"Test", {},
                  [&](formats::SchreibJob&) { throw platform::Error("Disk full"); }, false});
    boxes->answer(platform::vbOK);
    EXPECT_FALSE(schreiben("/x/out", "WR"));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Disk full in D_W_Schreiben");
    EXPECT_EQ(model::standin().datei_job_aktiv, 0);
}

} // namespace
