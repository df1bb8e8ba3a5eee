// The frame of the drawing pass and the redraw protocol: the job texts, dropped requests,
// the re-entry guard and restart, abort and error endings, the order of the sub-passes.
// Yields and waits run on a scripted clock and event pump.
#include "engine/zeichnen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <optional>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/mark_bereich.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/durchgang.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/aufzeichnung.h"
#include "platform/error.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

// A printer that only notes how its document ended.
class TestDrucker : public print::Drucker {
public:
    // Borrowed, not owned: SetUp points it at the fixture's vector before handing the printer
    // over. end_doc and kill_doc dereference it without a check, so it must be set before a
    // document ends.
    std::vector<std::string>* ereignisse = nullptr;
    // Two units per byte, so "Test" measures 8. The fixed size keeps layout independent of
    // installed fonts.
    float text_width(const std::string& t) const override { return 2.0f * t.size(); }
    float text_height(const std::string&) const override { return 5; }
    void text_gedreht(const std::string&, double) override {}
    void cls() override {}
    void line(float, float, float, float, std::optional<uint32_t>, platform::LinienArt) override {}
    void circle(float, float, float, std::optional<uint32_t>) override {}
    void pset(float, float, std::optional<uint32_t>) override {}
    void fill_box(float, float, float, float, int32_t) override {}
    bool paint_picture(const QImage&, float, float, float, float, double, double, double, double, bool) override {
        return true;
    }
    std::string device_name() const override { return "Test"; }
    void set_orientation(int16_t) override {}
    int16_t orientation() const override { return print::hochformat; }
    void set_print_quality(int16_t) override {}
    int16_t print_quality() const override { return -4; }
    int32_t page() const override { return 1; }
    void new_page() override {}
    // The two endings leave different words, so a test can tell a sheet that was sent from one
    // that was discarded, and in which order they came.
    void end_doc() override { ereignisse->push_back("end"); }
    void kill_doc() override { ereignisse->push_back("kill"); }

protected:
    void draw_text(float, float, const std::string&) override {}
};

// Runs the real pass and its job registration against recorders: a recording window surface, a
// printer that notes its endings, scripted message boxes and headless job windows. The engine's
// state and its sub-pass table are global, so SetUp resets or replaces what it needs and TearDown
// puts it back.
class Zeichnen : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        model::reset_state();
        model::reset_save_state();
        print::reset_state();
        engine::reset_state();
        // The view and the maps as new: the background step runs over them.
        geo::reset_state();
        draw::reset_ansicht();
        testsupport::load_shipped_texts();
        // The settings file lies in the test's own directory and does not exist until a test
        // writes it, so a pass normally finds no keys.
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().zeich_einst.zeich_status = 2;
        // The print state holds a plain pointer to this member. TearDown clears it before the
        // fixture is destroyed.
        print::state().zeich = &fenster;
        auto d = std::make_unique<TestDrucker>();
        // Has to come before the move below, after which d no longer holds the printer.
        d->ereignisse = &drucker_ereignisse;
        print::drucker_setzen(std::move(d), 0);
        engine::zei_registrieren();
        draw::zbe_registrieren();
        // The callback captures this, so TearDown must remove it, or it would outlive the fixture
        // it writes to.
        model::standin().bring_to_front = [this](const std::string& w) { vorne.push_back(w); };
        platform::set_busy_pointer_impl([](bool b) { zeiger() = b; });
        // Starts as busy, so a later EXPECT_FALSE(zeiger()) proves that the pass itself switched
        // the pointer back.
        zeiger() = true;
        // Copied before the replacements below; taken later, the snapshot would hold the stubs and
        // TearDown would restore those for the next test.
        standard = engine::teilschritte_standard();
        // The set-up steps have tests of their own; the frame of the pass runs here over a
        // view that needs none.
        for (const char* n : {"view", "sheet", "scale", "frame"})
            ersetze(n, [](engine::Durchgang&) { return engine::Schritt::weiter; });
    }
    void TearDown() override {
        engine::teilschritte() = standard;
        platform::set_busy_pointer_impl(nullptr);
        model::standin().bring_to_front = nullptr;
        draw::track_nachbarn() = draw::TrackNachbarn{};
        print::state().zeich = nullptr;
        print::reset_state();
        engine::reset_state();
        app::reset_jobs();
        draw::reset_state();
        model::reset_state();
        model::reset_save_state();
    }
    // A static function around a static variable, because the busy pointer callback has no
    // captures and must reach the flag without a fixture object. The value survives from test to
    // test, hence the assignment in SetUp.
    static bool& zeiger() {
        static bool z = false;
        return z;
    }
    // Puts fn in place of the sub-pass with that name.
    void ersetze(const std::string& name, engine::Schritt (*fn)(engine::Durchgang&)) {
        for (engine::Teilschritt& t : engine::teilschritte())
            if (name == t.name) {
                t.fn = fn;
                t.laeuft = [](const engine::Durchgang&) { return true; };
                return;
            }
        // A fatal failure returns from this helper alone: the calling test is marked as failed but
        // carries on with the table unchanged.
        FAIL() << "no sub-pass " << name;
    }
    app::HeadlessJobWindows& op() { return app::headless_job_windows(); }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    platform::AufzeichnungsFlaeche fenster;
    std::vector<std::string> drucker_ereignisse;
    std::vector<std::string> vorne;
    std::array<engine::Teilschritt, engine::teilschritt_anzahl> standard;
};

// The scripted clock of the current test and what its sub-passes do.
platform::ScriptedTime* uhr = nullptr;
// Counts starts of the loop, not completed runs, so a pass aborted at its first yield still adds
// one. It lives at file level because sub-passes are plain function pointers and cannot capture;
// tests that check it set it to 0 first.
int schleifen_laeufe = 0;

// A long loop of a sub-pass: three steps of 1.5 seconds, each with the progress test.
engine::Schritt lange_schleife(engine::Durchgang& d) {
    ++schleifen_laeufe;
    engine::Takt t(d);
    for (int i = 0; i < 3; ++i) {
        // 1.5 seconds is longer than the interval between yields, so each step yields and pumps
        // one scripted event. An undisturbed loop therefore pumps three times.
        uhr->jetzt += 1.5;
        // A true result means the pass must stop, for an abort or a restart alike. The loop leaves
        // at once and lets the frame decide which of the two it is.
        if (t.schritt(float(i) / 3)) return engine::Schritt::abschluss;
    }
    return engine::Schritt::weiter;
}

TEST_F(Zeichnen, JobTexts) {
    EXPECT_EQ(draw::zei_text(0), "ZEI0");
    EXPECT_EQ(draw::zei_text(1), "ZEI1");
    EXPECT_EQ(draw::zei_text(-3), "ZEI-3");
    EXPECT_EQ(draw::zbe_text(1, 120, 245), "ZBE 1 120 245");
    EXPECT_EQ(draw::zbe_text(1, 5, 7), "ZBE 1 5 7");
    EXPECT_EQ(draw::zbe_text(2, -1, 0), "ZBE 2 -1 0");
}

TEST_F(Zeichnen, RedrawRequestRunsThePassAsJobZEI) {
    // While this object lives, waits and yields use its clock and event list, so the job finishes
    // without real time passing.
    platform::ScriptedTime zeit;
    draw::zeich_auftrag(0);
    EXPECT_EQ(op().platziert_fuer, "ZEI0");
    EXPECT_EQ(engine::state().durchgaenge, 1);
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    EXPECT_FALSE(app::jobs().job_laeuft);
    EXPECT_EQ(op().hides, 1);
    ASSERT_EQ(vorne.size(), 1u);
    EXPECT_EQ(vorne[0], "zeich");
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.visible);
    EXPECT_FALSE(zeiger());
}

TEST_F(Zeichnen, RangeRequestRunsMarkBereich) {
    draw::reset_mark_bereich();
    draw::zeich_bereich_auftrag(1, 120, 245);
    EXPECT_EQ(op().platziert_fuer, "ZBE 1 120 245");
    // The job ran the range drawing with the three numbers (it keeps them as its request).
    EXPECT_EQ(draw::mark_bereich_stand().gefragt_von, 120);
    EXPECT_EQ(draw::mark_bereich_stand().gefragt_bis, 245);
    draw::reset_mark_bereich();
    // The range job skips the closing work of a full redraw: it raises no window and does not show
    // the panel.
    EXPECT_TRUE(vorne.empty());
    EXPECT_FALSE(app::state().zeich_einst.zeich_st.visible);
}

TEST_F(Zeichnen, RequestWhileOpShowsChangesNothing) {
    // The visible job window alone makes both requests fall away. The values set below are
    // markers, to show that a dropped request does not even touch the running job's name or its
    // note.
    app::jobs().op_sichtbar = true;
    app::jobs().akt = "W_O";
    op().op2_sichtbar = true;
    op().op2_anz = "note";
    app::state().zeich_einst.zeich_st.Massstab_akt = {false, true, false};
    draw::state().zeichnung.massstab_uebersicht = 100000;
    draw::zeich_auftrag(0);
    draw::zeich_bereich_auftrag(1, 2, 3);
    EXPECT_EQ(app::jobs().akt, "W_O");
    EXPECT_EQ(engine::state().durchgaenge, 0);
    EXPECT_FALSE(print::state().blatt_x.visible);
    EXPECT_TRUE(vorne.empty());
    EXPECT_TRUE(op().op2_sichtbar);
    EXPECT_EQ(op().op2_anz, "note");
    EXPECT_EQ(op().platziert_fuer, "");
}

TEST_F(Zeichnen, SheetControlsFollowTheFixedScale) {
    struct Fall {
        // Entry 0 is the overview and entry 1 the fixed scale. The sheet controls show with entry
        // 1 set and an overview scale strictly above the number in the field: 50001 against
        // 1:50000 shows them, an equal 50000 does not. Text without a number counts as 0, so "abc"
        // shows them for 1 and hides them for 0.
        std::array<bool, 3> akt;
        std::string feld;
        double uebersicht;
        bool sichtbar;
    } faelle[] = {
        {{false, true, false}, "1:50000", 50000, false},
        {{false, true, false}, "1:50000", 50001, true},
        {{true, false, false}, "1:50000", 900000, false},
        {{false, false, true}, "1:50000", 900000, false},
        {{false, true, false}, "abc", 1, true},
        {{false, true, false}, "abc", 0, false},
    };
    platform::ScriptedTime zeit;
    for (const Fall& f : faelle) {
        app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
        st.Massstab_akt = f.akt;
        st.Massstab_feld = f.feld;
        draw::state().zeichnung.massstab_uebersicht = f.uebersicht;
        // Nothing is drawn: away from the overview the pass offers it; No keeps the view.
        if (!f.akt[0]) boxes->answer(platform::vbNo);
        draw::zeich_auftrag(0);
        const print::PrintState& p = print::state();
        EXPECT_EQ(p.blatt_x.visible, f.sichtbar) << f.feld << " " << f.uebersicht;
        EXPECT_EQ(p.blatt_y.visible, f.sichtbar);
        EXPECT_EQ(p.blatt_x_num_visible, f.sichtbar);
        EXPECT_EQ(p.blatt_y_num_visible, f.sichtbar);
        EXPECT_EQ(st.OK_alle.visible, f.sichtbar);
    }
}

TEST_F(Zeichnen, StatusWindowAfterTheDrawing) {
    platform::ScriptedTime zeit;
    // A note left by the drawing: the status window shows for one second of the monotonic
    // clock, without events.
    ersetze("frame", [](engine::Durchgang& d) {
        d.hinweis_text = "Nothing to draw";
        return engine::Schritt::abschluss;
    });
    draw::zeich_auftrag(0);
    EXPECT_EQ(op().op2_anz, "Nothing to draw");
    EXPECT_TRUE(op().op2_sichtbar);
    // The wait is a sleep of 1000 ms with no event pumped, so no new request can come in while the
    // note is showing.
    EXPECT_EQ(zeit.schlafen_ms, 1000);
    EXPECT_EQ(zeit.pumpen, 0);
    EXPECT_EQ(app::jobs().job_fenster, 3);

    // No note: an open status window is hidden, and nothing waits.
    ersetze("frame", [](engine::Durchgang&) { return engine::Schritt::weiter; });
    // The scripted clock adds up its sleeps, so the counter goes back to 0 before the pass that
    // must not wait.
    zeit.schlafen_ms = 0;
    draw::zeich_auftrag(0);
    EXPECT_FALSE(op().op2_sichtbar);
    EXPECT_EQ(zeit.schlafen_ms, 0);
}

TEST_F(Zeichnen, WindowBroughtToTheFront) {
    struct Fall {
        // With vorne_edit off the drawing comes forward even in calibration or track editing. With
        // it on, either a cal_modus other than 0 or an active track edit is enough to bring the
        // panel forward; with neither, the drawing still wins.
        bool vorne_edit;
        int16_t cal_modus;
        bool edit;
        const char* fenster;
    } faelle[] = {
        {false, 1, true, "zeich"},  {true, 0, false, "zeich"},    {true, 1, false, "zeich_st"},
        {true, 0, true, "zeich_st"}, {true, 2, true, "zeich_st"},
    };
    platform::ScriptedTime zeit;
    for (const Fall& f : faelle) {
        vorne.clear();
        app::state().vorne_edit = f.vorne_edit;
        app::state().zeich_einst.cal_modus = f.cal_modus;
        app::state().zeich_einst.track_edit_aktiv = f.edit;
        draw::zeich_auftrag(0);
        ASSERT_FALSE(vorne.empty());
        EXPECT_EQ(vorne.back(), f.fenster);
    }
}

TEST_F(Zeichnen, DeletedWaypointDuringAYieldRestartsThePassOnce) {
    platform::ScriptedTime zeit;
    uhr = &zeit;
    schleifen_laeufe = 0;
    model::state().wayp_max = 4;
    // Runs in the first yield, after the pass has noted the lists. Going from 4 to 3 makes the
    // check after the yield ask for a restart; the second pass notes 3, finds it unchanged at its
    // own yields and runs through.
    zeit.ereignisse.push_back([] { model::state().wayp_max = 3; });
    ersetze("tracks", lange_schleife);
    draw::zeich_auftrag(0);
    EXPECT_EQ(engine::state().durchgaenge, 2);
    EXPECT_EQ(schleifen_laeufe, 2);
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    // The restart request has been used up. Left standing, it would stop the next pass as well.
    EXPECT_EQ(app::jobs().job_abbruch, 0);
    EXPECT_EQ(zeit.pumpen, 1 + 3); // the first yield restarts, the new pass yields three times
    uhr = nullptr;
}

TEST_F(Zeichnen, DirectCallDuringAPassAsksForARestart) {
    platform::ScriptedTime zeit;
    uhr = &zeit;
    schleifen_laeufe = 0;
    int16_t null = 0;
    zeit.ereignisse.push_back([&null] {
        engine::zeich_zeichnen_do(null);
        // The nested call does not draw. It leaves -2 as the request to start again and returns
        // with the guard still at -1, because the outer pass is still on the stack.
        EXPECT_EQ(app::jobs().job_abbruch, -2);
        EXPECT_EQ(engine::state().zeichnen_aktiv, -1);
    });
    ersetze("tracks", lange_schleife);
    draw::zeich_auftrag(0);
    EXPECT_EQ(schleifen_laeufe, 2);
    EXPECT_EQ(engine::state().durchgaenge, 2);
    // The first pass's abort note went to the caption; the restarted pass ended normally.
    EXPECT_NE(app::state().zeich_einst.zeich.Caption.find(app::res_txt(2656)), std::string::npos);
    EXPECT_EQ(app::jobs().job_abbruch, 0);
    uhr = nullptr;
}

TEST_F(Zeichnen, AbortGivesTheNoteAndDropsTheLabelList) {
    platform::ScriptedTime zeit;
    uhr = &zeit;
    schleifen_laeufe = 0;
    app::state().zeich_einst.zeich.Caption = "1:25000";
    // Routes run before waypoints, so a label is already waiting in the list when the waypoint
    // loop is aborted.
    ersetze("routes", [](engine::Durchgang&) {
        draw::beschriftung_liste("R1", "", 5, 5, 0);
        return engine::Schritt::weiter;
    });
    ersetze("waypoints", lange_schleife);
    // A value of 1 is a real abort: the pass ends and is not repeated, unlike -2, which starts it
    // again.
    zeit.ereignisse.push_back([] { app::jobs().job_abbruch = 1; });
    draw::zeich_auftrag(0);
    EXPECT_EQ(schleifen_laeufe, 1);
    EXPECT_EQ(engine::state().durchgaenge, 1);
    // The note is appended to the caption after a space, so the scale that stood there stays
    // readable.
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, "1:25000 " + app::res_txt(2656));
    EXPECT_TRUE(draw::state().zeichnung.beschriftungen.empty());
    EXPECT_EQ(op().op2_anz, app::res_txt(2656));
    EXPECT_TRUE(drucker_ereignisse.empty());
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    EXPECT_FALSE(zeiger());
    uhr = nullptr;
}

TEST_F(Zeichnen, AbortedPrintoutIsDiscarded) {
    platform::ScriptedTime zeit;
    uhr = &zeit;
    ersetze("tracks", lange_schleife);
    zeit.ereignisse.push_back([] { app::jobs().job_abbruch = 1; });
    draw::zeich_auftrag(1);
    EXPECT_EQ(op().platziert_fuer, "ZEI1");
    // Exactly one ending, and it is the discard: an aborted printout must not also be closed with
    // end_doc, which would send the partial sheet.
    ASSERT_EQ(drucker_ereignisse.size(), 1u);
    EXPECT_EQ(drucker_ereignisse[0], "kill");
    uhr = nullptr;
}

TEST_F(Zeichnen, PrintoutRestartedDiscardsTheJobAndPrintsAgain) {
    platform::ScriptedTime zeit;
    uhr = &zeit;
    schleifen_laeufe = 0;
    zeit.ereignisse.push_back([] {
        int16_t null = 0;
        // The nested call asks for the screen, yet the restarted pass still prints: the running
        // pass keeps its own target and takes from the call just the wish to start again.
        engine::zeich_zeichnen_do(null);
    });
    ersetze("tracks", lange_schleife);
    // Empty sheets are printed too, so that the second pass sends its sheet.
    app::state().zeich_einst.zeich_st.OK_leer.value = 1;
    app::state().zeich_einst.zeich_st.OK_leer.visible = true;
    int16_t eins = 1;
    engine::zeich_zeichnen_do(eins);
    EXPECT_EQ(schleifen_laeufe, 2);
    // "kill" belongs to the first pass, "end" to the second. The order shows that the old document
    // is gone before the new one is finished.
    EXPECT_EQ(drucker_ereignisse, (std::vector<std::string>{"kill", "end"}));
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    uhr = nullptr;
}

TEST_F(Zeichnen, ErrorInASubPassIsShownAndEndsThePass) {
    platform::ScriptedTime zeit;
    boxes->answer(1);
    // The return type is spelled out because a body that just throws would be deduced as void and
    // would not fit the sub-pass signature.
    ersetze("grid", [](engine::Durchgang&) -> engine::Schritt { throw platform::Error("Division by zero"); });
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    ASSERT_EQ(boxes->asked.size(), 1u);
    // The handler adds the name of the drawing routine to the error text, not that of the sub-pass
    // that threw.
    EXPECT_EQ(boxes->asked[0].text, "Division by zero in zeich_zeichnen_do");
    // The guard must be released on the error path too; otherwise each later call would be taken
    // for a re-entry and nothing would be drawn again.
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    EXPECT_FALSE(zeiger());
    // A new pass can start.
    engine::teilschritte() = standard;
    zeiger() = true;
    engine::zeich_zeichnen_do(null);
    // The failed pass counts as well, so the good one after it is the second.
    EXPECT_EQ(engine::state().durchgaenge, 2);
    EXPECT_FALSE(zeiger());
}

// Job windows whose status window fails: the closing steps still end.
class KaputteFenster : public app::HeadlessJobWindows {
public:
    int versuche = 0;
    void set_op2_anz(const std::string&) override {
        // Counted before the throw, so the failed attempt itself is recorded.
        ++versuche;
        throw platform::Error("The window is gone");
    }
};

TEST_F(Zeichnen, FailingClosingStepsRunOnce) {
    KaputteFenster k;
    // The previous windows are put back before the checks below, so the global pointer does not
    // keep the address of the local k.
    app::JobWindows* vorher = app::set_job_windows(&k);
    ersetze("frame", [](engine::Durchgang&) -> engine::Schritt { throw platform::Error("Overflow"); });
    boxes->answer(1);
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    app::set_job_windows(vorher);
    EXPECT_EQ(k.versuche, 1);
    // One box for two errors: "Overflow" from the sub-pass is shown, while the failure in the
    // closing steps is neither reported nor answered by running those steps again, which could
    // repeat without end.
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    EXPECT_EQ(engine::state().durchgaenge, 1);
}

TEST_F(Zeichnen, MinimisedOrClosedDrawingChangesNothing) {
    // An abort value set beforehand shows how early the pass turns back: it is still 1 afterwards,
    // so the call left before resetting anything.
    app::jobs().job_abbruch = 1;
    app::state().zeich_einst.zeich.WindowState = 1;
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(engine::state().durchgaenge, 0);
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    app::state().zeich_einst.zeich.WindowState = 0;
    app::state().zeich_einst.zeich_status = 0;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(engine::state().durchgaenge, 0);
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    // Printing from a maximised window brings it back to its normal state.
    app::state().zeich_einst.zeich_status = 2;
    app::state().zeich_einst.zeich.WindowState = 2;
    int16_t eins = 1;
    engine::zeich_zeichnen_do(eins);
    EXPECT_EQ(app::state().zeich_einst.zeich.WindowState, 0);
}

TEST_F(Zeichnen, SubPassesRunInTheirOrderUnderTheirConditions) {
    // Static, because the recorders are captureless lambdas and can use a local variable only if
    // it has static storage. It also keeps its content between runs, hence the clear calls.
    static std::vector<std::string> lauf;
    lauf.clear();
    auto& t = engine::teilschritte();
    // Each sub-pass notes its name through a table of recorders.
#define REC(i) [](engine::Durchgang&) { lauf.push_back(engine::teilschritte()[i].name); return engine::Schritt::weiter; }
    // A function pointer cannot carry an index, so the macro makes a separate lambda for each of
    // the 17 places.
    engine::Schritt (*rec[])(engine::Durchgang&) = {REC(0),  REC(1),  REC(2),  REC(3),  REC(4),  REC(5),
                                                    REC(6),  REC(7),  REC(8),  REC(9),  REC(10), REC(11),
                                                    REC(12), REC(13), REC(14), REC(15), REC(16)};
#undef REC
    // Only fn is exchanged; laeuft stays, so the real conditions are what is tested, apart from
    // the four steps SetUp made unconditional. Entry 4 keeps its own function and never enters
    // lauf, which is why the full list below has 16 names. The recorders return weiter, so an
    // early end cannot come from them.
    for (int i = 0; i < engine::teilschritt_anzahl; ++i)
        if (i != 4) t[i].fn = rec[i];
    int16_t null = 0;
    app::state().zeich_einst.zeich.Browser_visible = true;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(lauf, (std::vector<std::string>{"view", "sheet", "scale", "frame", "scale bar", "print end"}));
    EXPECT_FALSE(app::state().zeich_einst.zeich.Browser_visible);

    app::ZeichStControls& p = app::state().zeich_einst.zeich_st;
    p.zeigen_k.value = 1;
    p.zeigen_w.value = 1;
    p.zeigen_g.value = 1;
    p.zeigen_t.value = 1;
    p.zeigen_r.value = 2;
    p.zeigen_pausen.value = 1;
    p.zeigen_txt.value = 1;
    draw::state().zeichnung.diag_y_art = 1;
    app::state().zeich_einst.track_edit_aktiv = true;
    lauf.clear();
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(lauf, (std::vector<std::string>{"view", "sheet", "scale", "background", "frame", "proximity", "grid",
                                              "scale bar", "tracks", "routes", "waypoints", "marks", "point texts",
                                              "diagram", "print end", "edit markers"}));

    // An uncalibrated picture: no scale bar, and the print button stays disabled.
    draw::state().zeichnung.karte_status = 2;
    lauf.clear();
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(std::count(lauf.begin(), lauf.end(), "scale bar"), 0);
    // The print button follows each pass: disabled here with karte_status 2, enabled again below
    // once the status is back to 1.
    EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
    draw::state().zeichnung.karte_status = 1;

    // Three-point calibration ends after the background.
    app::state().zeich_einst.cal_modus = 2;
    lauf.clear();
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(lauf, (std::vector<std::string>{"view", "sheet", "scale", "background"}));
    EXPECT_TRUE(model::save_state().zeich_st_OK1_enabled);
    // Blinking map objects with the map shown.
    p.zeigen_k_b.value = 1;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(app::state().zeich_einst.zeich.blink_takt, 1);
}

TEST_F(Zeichnen, OverviewRestartSkipsTheClosingSteps) {
    static int laeufe = 0;
    laeufe = 0;
    ersetze("print end", [](engine::Durchgang& d) {
        d.hinweis_text = "x";
        // The first run raises laeufe to 1 and asks for a restart, the second raises it to 2 and
        // continues, so the pass repeats exactly once.
        return ++laeufe == 1 ? engine::Schritt::neustart : engine::Schritt::weiter;
    });
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(laeufe, 2);
    EXPECT_EQ(engine::state().durchgaenge, 2);
    EXPECT_EQ(op().op2_anz, "x");
}

TEST_F(Zeichnen, WebMapAtAFixedScaleFallsBackToTheOverview) {
    app::DrawSettings& z = app::state().zeich_einst;
    z.zeich_st.Massstab_akt = {false, true, false};
    z.web_modus = 1;
    z.web_name = "OSM";
    z.zeich_st.zeigen_k.value = 1;
    boxes->answer(1);
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5335, "OSM"));
    EXPECT_NE(boxes->asked[0].text.find("OSM"), std::string::npos);
    // The flags combine buttons and icon; the mask keeps the icon bits, so the check does not
    // depend on which buttons the box has.
    EXPECT_EQ(boxes->asked[0].flags & 0x70, platform::vbCritical);
    EXPECT_TRUE(z.zeich_st.Massstab_akt[0]);
    EXPECT_FALSE(z.zeich_st.Massstab_akt[1]);
}

TEST_F(Zeichnen, PauseInstReadOnce) {
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(engine::state().pause_inst, -1);
    engine::reset_state();
    {
        // The inner block closes the stream, so the text is on disk before the pass reads the
        // file.
        std::ofstream f(dir.file("pelmoro.ini"));
        f << "[Main]\r\npause_inst=3\r\n";
    }
    engine::zeich_zeichnen_do(null);
    EXPECT_EQ(engine::state().pause_inst, 3);
    {
        std::ofstream f(dir.file("pelmoro.ini"));
        f << "[Main]\r\npause_inst=0\r\n";
    }
    engine::zeich_zeichnen_do(null);
    // The file now says 0, but the value read earlier is kept. A change in the file takes effect
    // only after the engine state is reset, as done above before the 3 was read.
    EXPECT_EQ(engine::state().pause_inst, 3);
}

// A pause_inst that is a word or beyond any number counts as absent, as a missing key: -1.
TEST_F(Zeichnen, PauseInstThatIsNoneOrBeyondAnyNumberIsAsMissing) {
    int16_t null = 0;
    for (const char* wert : {"abc", "1e999", "-1e999"}) {
        SCOPED_TRACE(wert);
        engine::reset_state();
        {
            std::ofstream f(dir.file("pelmoro.ini"));
            f << "[Main]\r\npause_inst=" << wert << "\r\n";
        }
        engine::zeich_zeichnen_do(null);
        EXPECT_EQ(engine::state().pause_inst, -1);
    }
}

TEST_F(Zeichnen, ResizeKeepsAnAbortAndDropsItsOwnRequest) {
    app::JobState& j = app::jobs();
    struct Fall {
        // The request before the resize, the one after it, and the one that must remain. A -2 that
        // appeared during the resize is dropped (0, -2 gives 0), while a -2 that was already
        // waiting stays, and so do the real aborts 1 and 2.
        int16_t vorher, nachher, ergebnis;
    } faelle[] = {{0, -2, 0}, {0, 1, 1}, {1, 1, 1}, {0, 2, 2}, {-2, -2, -2}, {0, 0, 0}};
    for (const Fall& f : faelle) {
        j.job_abbruch = f.nachher;
        engine::nach_fensteranpassung(f.vorher);
        EXPECT_EQ(j.job_abbruch, f.ergebnis) << f.vorher << " " << f.nachher;
    }
}

TEST_F(Zeichnen, ProgressBarFromTheFourthStepAndMonotonicClock) {
    // Starts half a second before 86400, the number of seconds in a day, so the first step of 0.6
    // carries the clock past that mark. The intervals must go on unbroken there.
    platform::ScriptedTime zeit(86399.5);
    engine::Durchgang d;
    engine::Takt t(d);
    for (int i = 0; i < 6; ++i) {
        zeit.jetzt += 0.6; // two steps per yield
        EXPECT_FALSE(t.schritt(0.5f, "Tracks"));
    }
    // Six steps of 0.6 make 3.6 seconds. A single 0.6 is too short for a yield and 1.2 is enough,
    // which gives three yields.
    EXPECT_EQ(t.male(), 3);
    EXPECT_TRUE(op().boxes.empty());
    zeit.jetzt += 1.1;
    // 1.1 seconds are enough for a yield in one step, the fourth, and with it the bar appears. No
    // text is passed here, so the caption remains "Tracks" from the earlier calls.
    t.schritt(0.5f);
    EXPECT_EQ(t.male(), 4);
    ASSERT_EQ(op().boxes.size(), 1u);
    EXPECT_EQ(op().anz, "Tracks");
    app::jobs().job_abbruch = 2;
    // The clock has to move on far enough for another yield, at which the pending abort turns the
    // result to true.
    zeit.jetzt += 1.1;
    EXPECT_TRUE(t.schritt(0.6f));
}

} // namespace
