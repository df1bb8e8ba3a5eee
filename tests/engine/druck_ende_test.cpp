// The end of a drawing pass: the heading line with the scale, the test strip, the empty
// sheet, the job sent or discarded (also after an error), the question for the overview on
// the screen, and the markers of track editing. A printed band and heading are read back
// from a PDF page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/diagramm.h"
#include "draw/track_nachbarn.h"
#include "draw/gummiband.h"
#include "draw/track_marken.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/aufzeichnung_fixture.h"
#include "engine/druck_ende.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/aufzeichnung.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/locale.h"
#include "print/ausgabe.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::Aufruf;

// Shared set-up for the tests of the print end. It gives the recording window and the drawing the
// same 270 by 190 field, keeps a copy of the sub-pass table, and restores the global state
// afterwards, so that a test may change settings and swap sub-passes freely.
class DruckEnde : public enginetest::AufzeichnungTest {
protected:
    // With the scale set below, 1080 by 760 pixels for 270 by 190 mm make 4 pixels per mm in both
    // directions; the heading position on the screen is worked out from this.
    DruckEnde() : AufzeichnungTest(1080, 760) {}
    void SetUp() override {
        AufzeichnungTest::SetUp();
        // The reset comes before the assignments below, as it would otherwise undo the paper size
        // stored in the engine state.
        engine::reset_state();
        fenster.set_scale(0, 0, 270, 190);
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.feld_breite = 270;
        zn.feld_hoehe = 190;
        zn.massstab = 25000;
        // The hit map gets one cell per mm of the field, so the tests can use positions in mm
        // directly as indices.
        zn.pixel_treffer.dimensionieren(270, 190);
        engine::state().papier_lang = 270;
        engine::state().papier_kurz = 190;
        // A full copy of the table, taken before a test can replace entries in it.
        standard = engine::teilschritte_standard();
    }
    void TearDown() override {
        // teilschritte() hands out the one shared table, so replacements made by ersetze would
        // reach later tests if the copy were not written back.
        engine::teilschritte() = standard;
        draw::track_nachbarn() = draw::TrackNachbarn{};
        engine::reset_state();
        AufzeichnungTest::TearDown();
    }
    static app::ZeichStControls& st() { return app::state().zeich_einst.zeich_st; }
    // Puts fn in place of the sub-pass with that name.
    static void ersetze(const std::string& name, engine::Schritt (*fn)(engine::Durchgang&)) {
        // The names are compared by content. A name that matches no entry changes nothing and
        // gives no error, so a misspelt name would leave the real sub-pass running.
        for (engine::Teilschritt& t : engine::teilschritte())
            if (name == t.name) {
                t.fn = fn;
                // The entry's own condition is replaced too, so the substitute runs whatever the
                // state of the pass is.
                t.laeuft = [](const engine::Durchgang&) { return true; };
            }
    }
    static engine::Schritt nichts(engine::Durchgang&) { return engine::Schritt::weiter; }

    testsupport::ScriptedBoxesScope boxes;
    std::array<engine::Teilschritt, engine::teilschritt_anzahl> standard;
    // One pass object per test. Tests that call druck_ende several times reuse it, so values set
    // by one call are still there in the next.
    engine::Durchgang d;
};

// The placeholder is replaced by the scale when it ends the text, which includes a text made of
// nothing else. At the front it stays as typed. Thousands are grouped with spaces, so 1500000
// becomes "1 : 1 500 000".
TEST_F(DruckEnde, HeadingText) {
    struct Fall {
        const char* kopf;
        double massstab;
        const char* zeile;
    } faelle[] = {{"Isar <###>", 25000, "Isar 1 : 25 000"},
                  {"<###> Isar", 25000, "<###> Isar"},
                  {"<###>", 1500000, "1 : 1 500 000"},
                  {"Isar", 25000, "Isar"},
                  {"", 25000, ""}};
    for (const Fall& f : faelle) {
        print::state().kopf_text = f.kopf;
        draw::state().zeichnung.massstab = f.massstab;
        EXPECT_EQ(engine::kopf_zeile(), f.zeile) << f.kopf;
    }
}

// The first heading has 15 characters once the scale is filled in, so it is 30 mm wide and starts
// at half of what remains of the sheet width. The second would be 4000 mm wide; its start would be
// negative and is held at 0.
TEST_F(DruckEnde, HeadingCentredOnTheSheet) {
    d.ziel = 1;
    // The value 2 counts as something drawn, so the end of the pass neither asks about an empty
    // sheet nor discards it.
    d.inhalt_flags = 2;
    engine::state().kopf_groesse = 11;
    // The recording printer writes 2 mm per character.
    const float breite = drucker->scale_width();
    struct Fall {
        std::string kopf;
        float x;
    } faelle[] = {{"Isar <###>", (breite - 2 * 15) / 2.0f}, {std::string(2000, 'x'), 0}};
    for (const Fall& f : faelle) {
        print::state().kopf_text = f.kopf;
        // Both recorders are emptied for each case, since the checks below expect exactly one box
        // and one event.
        fenster.aufrufe.clear();
        drucker->ereignisse.clear();
        ASSERT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
        // The preview shows the heading's box at the top of the sheet.
        const std::vector<Aufruf> b = fenster.nur(Aufruf::Art::fuellbox);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_FLOAT_EQ(b[0].x1, f.x);
        EXPECT_FLOAT_EQ(b[0].y1, 0);
        EXPECT_EQ(drucker->font_size(), 11);
        EXPECT_EQ(drucker->ereignisse, std::vector<std::string>{"end"});
        EXPECT_TRUE(d.fehler_ignorieren);
    }
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(5180));
}

// Decides between sending and discarding. Discarding shows as "kill" followed by "end", sending as
// "end" alone. A sheet with nothing but the map (1) leads to a question, while a blank one (0) is
// dropped without asking. The option for empty sheets counts when it is both ticked and visible.
TEST_F(DruckEnde, EmptySheets) {
    struct Fall {
        const char* was;
        int16_t inhalt;
        int16_t leer_wert;
        bool leer_sichtbar;
        std::vector<int> antworten;
        std::vector<std::string> ereignisse;
    } faelle[] = {
        {"nothing drawn", 0, 0, false, {}, {"kill", "end"}},
        {"only the map, OK", 1, 0, false, {platform::vbOK}, {"end"}},
        {"only the map, Cancel", 1, 0, false, {platform::vbCancel}, {"kill", "end"}},
        {"something drawn", 2, 0, false, {}, {"end"}},
        {"empty sheets too", 0, 1, true, {}, {"end"}},
        {"empty sheets ticked but hidden", 0, 1, false, {}, {"kill", "end"}},
    };
    d.ziel = 1;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        boxes->asked.clear();
        // The answers are queued before the call. Their number is also the number of questions
        // expected, so a case without answers proves that no box appears.
        for (int a : f.antworten) boxes->answer(a);
        d.inhalt_flags = f.inhalt;
        st().OK_leer.value = f.leer_wert;
        st().OK_leer.visible = f.leer_sichtbar;
        drucker->ereignisse.clear();
        EXPECT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
        EXPECT_EQ(drucker->ereignisse, f.ereignisse);
        ASSERT_EQ(boxes->asked.size(), f.antworten.size());
        if (!f.antworten.empty()) {
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(5186));
            EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel | platform::vbInformation);
        }
    }
}

// With the abort flag set, the print end leaves before it touches the job: neither "end" nor
// "kill" is recorded here, and the result sends the pass on to its closing steps.
TEST_F(DruckEnde, AnAbortBeforeSendingGoesToTheClosingSteps) {
    d.ziel = 1;
    d.inhalt_flags = 2;
    app::jobs().job_abbruch = 1;
    EXPECT_EQ(engine::druck_ende(d), engine::Schritt::abschluss);
    EXPECT_TRUE(drucker->ereignisse.empty());
}

// The field is cut into ten strips and the one with the highest count is chosen, as an index from
// 0. Column 60 / 27 gives strip 2 and 120 / 27 gives strip 4. Without hits the result is 0.
TEST_F(DruckEnde, TestStripChoice) {
    draw::TrefferKarte& t = draw::state().zeichnung.pixel_treffer;
    EXPECT_EQ(engine::teststreifen_wahl(true), 0) << "nothing drawn";
    // Landscape: columns 27 mm wide; a track in the third column, a waypoint in the fifth.
    for (int y = 10; y < 40; ++y) t.at(60, y, 0) = 1;
    EXPECT_EQ(engine::teststreifen_wahl(true), 2);
    t.at(120, 50, 1) = 3; // counts 1
    // A single cell with 1000 outweighs the 30 track cells of column 2, so the weight decides and
    // not the number of cells hit.
    t.at(120, 50, 0) = 1000;
    EXPECT_EQ(engine::teststreifen_wahl(true), 4);
    // Upright: rows 19 mm high; the symbol at y 50 lies in row 2.
    EXPECT_EQ(engine::teststreifen_wahl(false), 2);
    // A tie: the first strip wins.
    draw::state().zeichnung.pixel_treffer.dimensionieren(270, 190);
    // Dimensioning the map again has cleared the earlier counts, otherwise strip 4 would still
    // win. Columns 30 and 250 fall in strips 1 and 9 with equal counts.
    t.at(30, 5, 2) = 1;
    t.at(250, 5, 2) = 1;
    EXPECT_EQ(engine::teststreifen_wahl(true), 1);
}

// Runs the print end with a test strip in both orientations. The window marks the chosen strip by
// inverting it, while the paper keeps the strip and has the rest covered in white. The heading is
// set on purpose, to show that a test strip suppresses it.
TEST_F(DruckEnde, TestStripCoversTheRestAndHasNoHeading) {
    for (int y = 10; y < 40; ++y) draw::state().zeichnung.pixel_treffer.at(60, y, 0) = 1;
    print::state().teststreifen = -1;
    print::state().kopf_text = "Isar";
    engine::state().kopf_groesse = 11;
    d.ziel = 1;
    d.inhalt_flags = 2;
    // Landscape, so the strips are columns: the track at x 60 selects index 2, which spans 2 * 27
    // = 54 to 81 mm.
    d.querformat = -1;
    ASSERT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
    // The chosen third column inverted on the window, no heading box.
    std::vector<Aufruf> v = fenster.nur(Aufruf::Art::vollbox);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].draw_mode, platform::mode_invert);
    EXPECT_FLOAT_EQ(v[0].x1, 54);
    EXPECT_FLOAT_EQ(v[0].x2, 81);
    EXPECT_FLOAT_EQ(v[0].y2, 190);
    EXPECT_TRUE(fenster.nur(Aufruf::Art::fuellbox).empty());
    // The inverting mode must not outlast the marking, or later drawing on the window would be
    // inverted as well.
    EXPECT_EQ(fenster.draw_mode, platform::mode_copy_pen);
    // On paper two white boxes cover the rest of the sheet.
    const std::vector<Aufruf> w = drucker->nur(Aufruf::Art::box);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].farbe, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(w[0].x1, 0);
    EXPECT_FLOAT_EQ(w[0].x2, 54);
    EXPECT_FLOAT_EQ(w[0].y2, 190);
    // The second box is drawn from the far edge of the sheet back to the strip, so its x1 is
    // larger than its x2.
    EXPECT_FLOAT_EQ(w[1].x1, 270);
    EXPECT_FLOAT_EQ(w[1].x2, 81);
    EXPECT_EQ(drucker->ereignisse, std::vector<std::string>{"end"});
    // Upright: rows of the field.
    fenster.aufrufe.clear();
    drucker->aufrufe.clear();
    d.querformat = 0;
    // The first call left this flag set on the shared pass object; it is cleared so that the
    // second run starts like a fresh one.
    d.fehler_ignorieren = false;
    engine::state().papier_lang = 270;
    engine::state().papier_kurz = 190;
    ASSERT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
    v = fenster.nur(Aufruf::Art::vollbox);
    ASSERT_EQ(v.size(), 1u);
    // The track covers y 10 to 39, which puts 9 cells in row 0, 19 in row 1 and 2 in row 2. Row 1
    // wins and spans 19 to 38 mm.
    EXPECT_FLOAT_EQ(v[0].y1, 19);
    EXPECT_FLOAT_EQ(v[0].y2, 38);
    EXPECT_FLOAT_EQ(v[0].x2, 190);
}

// On the screen an empty result leads to the question whether to show the overview. It is not
// asked if the overview is already chosen, a map was drawn, calibration is on or the live position
// is active. Yes restarts the pass and No continues; in both cases no heading is drawn.
TEST_F(DruckEnde, OnTheScreen) {
    struct Fall {
        const char* was;
        std::array<bool, 3> akt;
        int16_t inhalt, cal;
        std::vector<int> antworten;
        engine::Schritt ergebnis;
        bool kopf;
        bool live = false;
    } faelle[] = {
        {"fixed scale, nothing, Yes", {false, true, false}, 0, 0, {platform::vbYes}, engine::Schritt::neustart, false},
        {"mouse zoom, nothing, No", {false, false, true}, 0, 0, {platform::vbNo}, engine::Schritt::weiter, false},
        {"overview", {true, false, false}, 0, 0, {}, engine::Schritt::weiter, true},
        {"only a map", {false, true, false}, 1, 0, {}, engine::Schritt::weiter, true},
        {"calibrating", {false, true, false}, 0, 1, {}, engine::Schritt::weiter, true},
        // The view follows the live position's marker, drawn after the pass.
        {"mouse zoom, nothing but the live position", {false, false, true}, 0, 0, {}, engine::Schritt::weiter, true,
         true},
    };
    print::state().kopf_text = "Isar <###>";
    // At 96 pixels per inch 12 points are 16 pixels. A character of 0.6 times that is 9.6 pixels
    // or 2.4 mm wide, so the 15 characters take 36 mm and the heading starts at (270 - 36) / 2 =
    // 117 mm.
    engine::state().kopf_groesse = 12;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        boxes->asked.clear();
        for (int a : f.antworten) boxes->answer(a);
        // Index 0 is the overview, 1 the fixed scale and 2 the mouse zoom.
        st().Massstab_akt = f.akt;
        d.inhalt_flags = f.inhalt;
        app::state().zeich_einst.cal_modus = f.cal;
        app::state().zeich_einst.akt_pos_aktiv = f.live;
        fenster.aufrufe.clear();
        d.ziel = 0;
        EXPECT_EQ(engine::druck_ende(d), f.ergebnis);
        ASSERT_EQ(boxes->asked.size(), f.antworten.size());
        if (!f.antworten.empty()) EXPECT_EQ(boxes->asked[0].text, app::res_txt(5185));
        // The restart needs the overview selected beforehand, otherwise the new pass would draw
        // the same empty view and ask again.
        if (f.ergebnis == engine::Schritt::neustart) EXPECT_TRUE(st().Massstab_akt[0]);
        const std::vector<Aufruf> t = fenster.nur(Aufruf::Art::text);
        ASSERT_EQ(t.size(), f.kopf ? 1u : 0u);
        if (f.kopf) {
            EXPECT_EQ(t[0].text, "Isar 1 : 25 000");
            // 12 points on this window: 15 characters of 2.4 mm in 270 mm.
            EXPECT_NEAR(t[0].x1, (270 - 15 * 0.6f * 12 / 72 * 96 / 4) / 2, 1e-3);
            EXPECT_FLOAT_EQ(t[0].y1, 0);
            EXPECT_EQ(fenster.font_size(), 12);
        }
        // A pass to the screen must neither send nor discard a print job.
        EXPECT_TRUE(drucker->ereignisse.empty());
    }
}

// A heading size of 0 switches the heading off. The text is set and the pass counts as drawn, so
// the size is the one thing left that can suppress it.
TEST_F(DruckEnde, NoHeadingOnTheScreenWithoutItsSize) {
    print::state().kopf_text = "Isar";
    engine::state().kopf_groesse = 0;
    d.inhalt_flags = 2;
    EXPECT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
    EXPECT_TRUE(fenster.nur(Aufruf::Art::text).empty());
}

// Checks the marker step twice: called directly, and as part of a whole pass with track editing
// switched on. The screen position of the current point decides whether its marker is shown.
TEST_F(DruckEnde, TrackEditingMarkers) {
    draw::reset_mark_controls();
    // The drawing window is shown.
    draw::set_zeich_sichtbar([] { return true; });
    draw::DrawState& ds = draw::state();
    ds.trackp.assign(3, draw::trackp_rec{});
    // Index of the last point, not the number of points: three points give 2.
    ds.trackp_max = 2;
    ds.trackp[1].scr_x = 40;
    ds.trackp[1].scr_y = 30;
    ds.trackp[1].diag_x = 77;
    ds.trackp[1].colour = 4;
    ds.akt_trackp = 1;
    app::state().mark_von = 0;
    app::state().mark_bis = 2;
    const auto marker = [] { return draw::mark_controls().mark_l[0].visible; };
    EXPECT_EQ(engine::edit_marker(d), engine::Schritt::weiter);
    EXPECT_TRUE(marker());
    // A current point that cannot be placed: no marker.
    draw::reset_mark_controls();
    // A huge negative coordinate stands for a point without a usable place on the screen.
    ds.trackp[1].scr_x = -1e20f;
    engine::edit_marker(d);
    EXPECT_FALSE(marker());
    // Editing on: the pass places the markers after the print end.
    ds.trackp[1].scr_x = 40;
    app::state().zeich_einst.track_edit_aktiv = true;
    // The steps that set up the view are switched off, so they cannot overwrite the point
    // positions entered by hand.
    for (const char* s : {"view", "sheet", "scale", "frame"}) ersetze(s, nichts);
    // 0 draws on the screen; the printing tests below pass 1 instead.
    int16_t null = 0;
    engine::zeich_zeichnen_do(null);
    EXPECT_TRUE(marker());
    draw::reset_mark_controls();
    // The visibility hook is global and would otherwise stay in force for the tests that follow.
    draw::set_zeich_sichtbar(nullptr);
}

// An error while a sheet prints, before it is sent, discards the job: no open document is
// left behind.
TEST_F(DruckEnde, AnErrorWhilePrintingDiscardsTheJob) {
    for (const char* s : {"view", "sheet", "scale", "frame"}) ersetze(s, nichts);
    // The error is thrown from inside the pass, after the set-up steps and before the print end,
    // so the job is open but not yet sent.
    ersetze("tracks", [](engine::Durchgang&) -> engine::Schritt { throw platform::Error("printer driver failure"); });
    boxes->answer(platform::vbOK);
    int16_t eins = 1;
    engine::zeich_zeichnen_do(eins);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "printer driver failure in zeich_zeichnen_do");
    // "kill" stands alone here, unlike for a discarded empty sheet, where "end" follows: the pass
    // never reached the regular print end.
    EXPECT_EQ(drucker->ereignisse, std::vector<std::string>{"kill"});
}

// The same on a PDF printer: the file of the failed sheet is removed.
TEST_F(DruckEnde, AFailedPdfSheetLeavesNoFile) {
    const std::string pdf = dir.file("fehler.pdf");
    auto echt = std::make_unique<print::QtDrucker>("", true, pdf);
    // Ownership moves to the print module in the next step. The plain pointer is kept for the
    // checks and stays valid as long as this printer remains installed.
    print::QtDrucker* dr = echt.get();
    print::drucker_setzen(std::move(echt), 0);
    for (const char* s : {"view", "sheet", "scale", "frame"}) ersetze(s, nichts);
    ersetze("tracks", [](engine::Durchgang&) -> engine::Schritt {
        // Something is drawn before the error, so that the printer has begun a document that needs
        // removing.
        print::drucker().line(10, 10, 50, 50, 0u);
        throw platform::Error("Overflow");
    });
    boxes->answer(platform::vbOK);
    int16_t eins = 1;
    engine::zeich_zeichnen_do(eins);
    EXPECT_TRUE(dr->pdf_ziel().empty()) << "no document is open";
    EXPECT_FALSE(std::ifstream(pdf).good());
}

// A PDF file without write rights of its own (mode 444, refused also to the administrator) is
// not written over: the sheet's error names it in the chosen language and it stays as it was.
TEST_F(DruckEnde, APdfFileWithoutWriteRightsStaysAsItWas) {
    const std::string pdf = dir.write("alt.pdf", "old");
    ASSERT_EQ(::chmod(pdf.c_str(), 0444), 0);
    print::drucker_setzen(std::make_unique<print::QtDrucker>("", true, pdf), 0);
    for (const char* s : {"view", "sheet", "scale", "frame"}) ersetze(s, nichts);
    ersetze("tracks", [](engine::Durchgang&) -> engine::Schritt {
        // This sub-pass draws and returns normally, so the error reported below comes from the
        // printer and the write-protected file, not from the test.
        print::drucker().line(10, 10, 50, 50, 0u);
        return engine::Schritt::weiter;
    });
    boxes->answer(platform::vbOK);
    int16_t eins = 1;
    engine::zeich_zeichnen_do(eins);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(10130, pdf) + " in zeich_zeichnen_do");
    // The message alone would not prove that the file was spared, so its old content is read back.
    EXPECT_EQ(dir.read("alt.pdf"), "old");
    ::chmod(pdf.c_str(), 0644);
}

// A sheet with the profile band printed to a PDF file, landscape A4: the heading with the
// scale and the axis labels are on the page, and the grid line shows across the blue
// columns (on paper as on the screen).
TEST_F(DruckEnde, BandAndHeadingOnAPdfPage) {
    // The page is read back with two external programs; where one of them is missing the test is
    // skipped instead of failing.
    if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler tools missing";
    const std::string pdf = dir.file("band.pdf");
    auto echt = std::make_unique<print::QtDrucker>("", true, pdf);
    print::QtDrucker* dr = echt.get();
    print::drucker_setzen(std::move(echt), 0);
    // The orientation and the unit are set before the size is read, because both determine it. A
    // landscape A4 sheet of 297 by 210 mm less 10 mm on each side leaves 277 by 190 mm.
    dr->set_orientation(print::querformat);
    dr->set_scale_mode(platform::scale_mm);
    dr->set_font_name("Arial");
    const float sw = dr->scale_width(), sh = dr->scale_height();
    ASSERT_NEAR(sw, 277, 0.5);
    ASSERT_NEAR(sh, 190, 0.5);
    fenster.set_scale(0, 0, sw, sh);
    app::state().druck_sw = true; // in colour
    draw::Zeichnung& zn = draw::state().zeichnung;
    // The profile band takes a fifth of the height, about 38 mm, and the map field gets the rest.
    zn.diag_hoehe = sh / 5;
    zn.feld_hoehe = sh - zn.diag_hoehe;
    zn.feld_breite = sw;
    zn.rand_links = 12;
    zn.rand_oben = 8;
    zn.diag_x_art = 2;
    zn.diag_y_art = 2;
    draw::DrawState& ds = draw::state();
    // The lowest value, 312, and the highest, 847, are the ends of the height axis; the conversion
    // further down relies on both.
    const int16_t hoehen[] = {312, 400, 520, 847, 700, 650, 600, 500, 450, 400};
    ds.trackp.assign(10, draw::trackp_rec{});
    for (int i = 0; i < 10; ++i) {
        // One point every ten minutes, so index 6 lies at 1:00, index 7 at 1:10 and the last one
        // at 1:30.
        ds.trackp[static_cast<size_t>(i)].time = 1000000000 + 600 * i;
        ds.trackp[static_cast<size_t>(i)].alt = hoehen[i];
        ds.trackp[static_cast<size_t>(i)].pulse = draw::pulse_none;
        ds.trackp[static_cast<size_t>(i)].colour = 3;
    }
    ds.trackp[0].trk_start = 1;
    ds.trackp_max = 9;
    int16_t eins = 1;
    // This must run before the print end, which closes the document. It also fills in the diag_x
    // of the points, used below to find the columns on the page.
    draw::diagramm_zeichnen(eins);
    print::state().kopf_text = "Isar <###>";
    engine::state().kopf_groesse = 14;
    d.ziel = 1;
    d.inhalt_flags = 2;
    ASSERT_EQ(engine::druck_ende(d), engine::Schritt::weiter);
    EXPECT_TRUE(dr->pdf_ziel().empty()) << "the document was ended";

    const std::string txt = dir.file("band.txt");
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
    std::ifstream t(txt);
    std::stringstream inhalt;
    inhalt << t.rdbuf();
    for (const char* s : {"Isar 1 : 25 000", "0:10", "1:20", "847", "312", "600", "hh:mm"})
        EXPECT_NE(inhalt.str().find(s), std::string::npos) << s << "\n" << inhalt.str();

    const std::string png = dir.file("band");
    ASSERT_EQ(std::system(("pdftoppm -r 200 -png -singlefile '" + pdf + "' '" + png + "' 2>/dev/null").c_str()), 0);
    QImage seite(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(seite.isNull());
    // A copy for looking at goes to the working directory; no check depends on it.
    seite.save("diagramm_pdf.png");
    // Pixels per mm at the 200 dpi asked for above, about 7.87.
    const double mm = 200 / 25.4;
    // Drawing coordinates start at the printable area, so the 10 mm margin is added before
    // converting to pixels of the page.
    auto farbe = [&](float x, float y) { return QColor(seite.pixel(int((10 + x) * mm), int((10 + y) * mm))); };
    // The column between the points at 1:00 and 1:10 reaches 500 m and more; the grid line
    // at 400 m crosses it.
    const draw::Zeichnung& z = draw::state().zeichnung;
    const float x = (ds.trackp[6].diag_x + ds.trackp[7].diag_x) / 2;
    // Linear between the bottom of the band at 312 m and its top at 847 m; 400 m lies 88 / 535,
    // about 16 percent, above the bottom.
    auto y_von = [&](float v) { return z.diag_y_unten + (z.diag_y_oben - z.diag_y_unten) * (v - 312) / (847 - 312); };
    // 360 m is below the grid line at 400 m and well inside the column, so the plain fill colour
    // is expected here.
    const QColor innen = farbe(x, y_von(360));
    EXPECT_TRUE(innen.blue() > 200 && innen.red() < 60 && innen.green() < 60) << innen.name().toStdString();
    bool weisse_linie = false;
    // The line is thin and its position is rounded, so seven pixel rows around the expected height
    // are searched and one white pixel is enough.
    for (int j = int((10 + y_von(400)) * mm) - 3; j <= int((10 + y_von(400)) * mm) + 3; ++j) {
        const QColor c(seite.pixel(int((10 + x) * mm), j));
        if (c.red() > 200 && c.green() > 200 && c.blue() > 200) weisse_linie = true;
    }
    EXPECT_TRUE(weisse_linie) << "the grid line shows inside the column";
    // Above the curve the grid line at 800 m is blue on white.
    bool blaue_linie = false;
    // Between the points at 1:10 and 1:20 the heights are 500 and 450 m, so 800 m is clear of the
    // columns and the line lies on bare paper.
    const float x2 = (ds.trackp[7].diag_x + ds.trackp[8].diag_x) / 2;
    for (int j = int((10 + y_von(800)) * mm) - 3; j <= int((10 + y_von(800)) * mm) + 3; ++j) {
        const QColor c(seite.pixel(int((10 + x2) * mm), j));
        if (c.blue() > 200 && c.red() < 60) blaue_linie = true;
    }
    EXPECT_TRUE(blaue_linie);
}

} // namespace
