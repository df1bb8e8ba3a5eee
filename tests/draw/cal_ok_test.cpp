// The OK, preview and cancel buttons of the calibration panel: checks of the typed points,
// the preview, the calibration file written and read back, and the folder's projection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_ok.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "geo/pos_text.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "support/language_texts.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

using geotest::deg;

// Binary mode keeps the CR LF pairs, so the tests can compare the calibration file byte for byte.
// A file that cannot be opened gives an empty string.
std::string datei(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the panel's buttons against a scratch folder with an ini file, a map image and a path for
// the calibration. The tests fill the point texts, queue the answers to expected boxes and then
// click: 0 is OK, 1 the preview and 2 cancel. Results are read from the calibration state, the
// files, the boxes asked and two counters, one for closing the panel and one for redraws.
class CalOkTest : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
        app::state().ini_datei = dir.write("pelmoro.ini", "");
        app::state().profil = "Test";
        auto& kal = draw::kalibrierung();
        kal.karte_datei = dir.write("harz.jpg", "jpg");
        // Names the path without creating the file, so its existence later proves that a click
        // wrote it.
        kal.cal_datei = dir.file("harz.cal");
        auto& m = draw::ansicht().karten[0];
        // The size must agree with the part after the slash in the pixel texts below.
        m.width = 4000;
        m.height = 3000;
        kal.scan_dpi = 150;
        app::state().zeich_einst.cal_modus = 1;
        app::state().zeich_einst.zeich_st.karte_titel = "Harz";
        draw::cal_ok_state().panel_schliessen = [this] { ++geschlossen; };
        // The drawing job is replaced by one that counts its runs and computes the calibration
        // from the two points with cal_set. The previous job is kept for TearDown, since this one
        // captures the fixture and must not outlive it.
        vorher_ = app::register_job("ZEI", [this](const std::string&) {
            ++zeichnungen;
            auto& k = draw::kalibrierung();
            float sk = 0;
            draw::cal_set(k.cal_punkt[0], k.cal_punkt[1], sk, 0);
        });
        auto& pn = kal.panel;
        pn.x[0] = "400/4000";
        pn.y[0] = "300/3000";
        pn.x[1] = "3600/4000";
        pn.y[1] = "2700/3000";
    }
    void TearDown() override {
        app::register_job("ZEI", vorher_);
        // The path lies in this test's scratch folder, so it must not stay in the global state.
        app::state().ini_datei.clear();
        CalFixture::TearDown();
    }
    // The panel's texts of the two points in the selected position format.
    void punkte(const geo::pos_rec& a, const geo::pos_rec& b) {
        auto& pn = draw::kalibrierung().panel;
        for (int i = 0; i < 2; ++i) geo::pos_text(i ? b : a, pn.zone[i], pn.lon[i], pn.lat[i], -1, -1);
    }
    int geschlossen = 0;
    int zeichnungen = 0;
    app::JobFn vorher_;
    const geo::pos_rec a = geotest::pos(51.70, 10.50), b = geotest::pos(51.90, 10.90);
};

TEST_F(CalOkTest, OkWritesTheFileThatReadsBackIntoTheSameCalibration) {
    for (int16_t f : {int16_t(0), int16_t(1), int16_t(3)}) {
        SCOPED_TRACE(f);
        // The format decides how punkte writes the texts, so it is set first.
        geo::state().posform = f;
        punkte(a, b);
        // An index other than 0 makes the projection's name the last line of the file.
        draw::cal_ok_state().proj_index = 2;
        draw::cal_ok_state().proj_text = "Mercator";
        draw::cal_ok_state().proj_vorher = "Mercator";  // unchanged: the folder is not asked
        draw::cal_ok_click(0);
        EXPECT_TRUE(boxes->asked.empty());
        EXPECT_EQ(app::state().zeich_einst.cal_modus, 0);
        auto& kal = draw::kalibrierung();
        const std::string inhalt = datei(kal.cal_datei);
        // The expected text is built from the points that the click has just parsed, so this
        // checks the writing; the independent check of the numbers is the reading further down.
        EXPECT_EQ(inhalt, draw::cal_text(draw::ansicht().karten[0], kal.cal_punkt, 0, 0, 150, "Harz", "Mercator", true));
        // Eight letters and CR LF make the ten bytes.
        EXPECT_EQ(inhalt.substr(inhalt.size() - 10), "Mercator\r\n");
        EXPECT_EQ(app::ini_read("Test", "Scan"), "0.0 150 0.0");
        EXPECT_EQ(app::state().zeich_einst.zeich_st.karte_titel2, "harz.jpg");
        EXPECT_EQ(app::state().zeich_einst.zeich_st.karte_titel3, "Harz");

        // Drops the points held in memory, so that the values checked below can come only from the
        // file.
        draw::reset_kalibrierung();
        draw::kalibrierung().karte_datei = dir.file("harz.jpg");
        draw::karte_cal_lesen(dir.file("harz.cal"), 0);
        const auto& p = draw::kalibrierung().cal_punkt;
        EXPECT_DOUBLE_EQ(p[0].x, 400);
        EXPECT_DOUBLE_EQ(p[1].y, 2700);
        // The pixels come back exactly, but the positions pass through texts, so they may differ
        // by 2e-5 degrees, about 2 m in latitude.
        EXPECT_NEAR(deg(p[0].pos.lat), 51.70, 2e-5);
        EXPECT_NEAR(deg(p[0].pos.lon), 10.50, 2e-5);
        EXPECT_NEAR(deg(p[1].pos.lat), 51.90, 2e-5);
        EXPECT_NEAR(deg(p[1].pos.lon), 10.90, 2e-5);
        EXPECT_EQ(draw::ansicht().karten[0].proj, "Mercator");
        // Sets up the next format: the path, the resolution and the pixel texts are filled in
        // again after the reset, and the mode is put back to 1 because OK has set it to 0.
        draw::kalibrierung().cal_datei = dir.file("harz.cal");
        draw::kalibrierung().scan_dpi = 150;
        draw::kalibrierung().panel.x[0] = "400/4000";
        draw::kalibrierung().panel.y[0] = "300/3000";
        draw::kalibrierung().panel.x[1] = "3600/4000";
        draw::kalibrierung().panel.y[1] = "2700/3000";
        app::state().zeich_einst.cal_modus = 1;
    }
}

// The default title only stands in the panel until the user types one: the calibration file
// gets an empty title, in either language, and reading it shows the default title again.
TEST_F(CalOkTest, TheDefaultTitleIsNotWrittenAsTheMapsTitle) {
    testsupport::ShippedTextsFolder texte;
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        punkte(a, b);
        auto& ok = draw::cal_ok_state();
        ok.proj_index = 2;
        ok.proj_text = "Mercator";
        ok.proj_vorher = "Mercator";
        app::state().zeich_einst.cal_modus = 1;
        // The default title is looked up after the language is set, so it matches the language the
        // click runs in.
        app::state().zeich_einst.zeich_st.karte_titel = app::res_txt(1330);
        draw::cal_ok_click(0);
        EXPECT_TRUE(boxes->asked.empty());
        auto& kal = draw::kalibrierung();
        const std::string inhalt = datei(kal.cal_datei);
        // The first two lines take 13 and 5 bytes, so the search from 17 skips their line ends and
        // finds the end of the title line. With an empty title that is at 18 and the cut is 20
        // bytes long; a title would make it longer and fail the comparison.
        EXPECT_EQ(inhalt.substr(0, inhalt.find("\r\n", 17) + 2), "PELmoro cal\r\n201\r\n\r\n");
        EXPECT_EQ(inhalt, draw::cal_text(draw::ansicht().karten[0], kal.cal_punkt, 0, 0, 150, "", "Mercator", true));
        // A different title is put in place first, so the default can reappear only through the
        // reading.
        app::state().zeich_einst.zeich_st.karte_titel = "Harz";
        draw::karte_cal_lesen(kal.cal_datei, 0);
        EXPECT_EQ(app::state().zeich_einst.zeich_st.karte_titel, app::res_txt(1330));
    }
    app::state().sprache = 0;
}

TEST_F(CalOkTest, FirstProjectionEntryWritesNoLineAndOffersTheFolderAnEmptyOne) {
    punkte(a, b);
    // A second calibration in the same folder whose last line names the old projection, for the
    // folder-wide change to act on.
    const std::string andere = dir.write("nachbar.cal", "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n"
                                                        "0.0 0.0\r\n150\r\n 0   0   0   0  \r\nConic\r\n");
    auto& ok = draw::cal_ok_state();
    ok.proj_index = 0;
    ok.proj_text = app::res_txt(6350);
    // Differs from the entry now chosen, which is what raises the question about the folder.
    ok.proj_vorher = "Conic";
    boxes->answer(platform::vbYes);
    draw::cal_ok_click(0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1225, app::res_txt(6350)));
    const std::string inhalt = datei(draw::kalibrierung().cal_datei);
    // The 18 bytes are the line of zeros with its CR LF; ending there means that no projection
    // line follows.
    EXPECT_EQ(inhalt.substr(inhalt.size() - 18), " 0   0   0   0  \r\n");
    // In the neighbour the name is replaced by an empty line, so two line ends follow the zeros.
    EXPECT_NE(datei(andere).find("\r\n 0   0   0   0  \r\n\r\n"), std::string::npos);
}

TEST_F(CalOkTest, PreviewComputesButWritesNothing) {
    punkte(a, b);
    draw::cal_ok_click(1);
    EXPECT_TRUE(boxes->asked.empty());
    // 2 means that the change has been previewed, as against 1 for a change not yet shown.
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 2);
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);
    EXPECT_EQ(geschlossen, 0);
    EXPECT_FALSE(app::datei_existiert(draw::kalibrierung().cal_datei));
    EXPECT_EQ(app::ini_read("Test", "Scan"), "");
}

TEST_F(CalOkTest, CancelRestoresTheStoredCalibrationOnlyAfterAChange) {
    // Set by hand, so that a cancel which touched the map without need would show as a changed
    // status.
    draw::state().zeichnung.karte_status = 3;
    draw::cal_ok_click(2);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(zeichnungen, 0);
    EXPECT_EQ(app::state().zeich_einst.cal_modus, 0);

    punkte(a, b);
    draw::cal_ok_click(1);
    // The mark left by the preview counts as a change, so this cancel asks first; the answer has
    // to be queued before the click.
    boxes->answer(platform::vbOK);
    draw::cal_ok_click(2);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1220));
    EXPECT_EQ(draw::state().zeichnung.karte_status, 0);
    EXPECT_EQ(zeichnungen, 2);  // the preview and the redraw with the stored calibration
    // Counts both cancels, the one without a change and this one.
    EXPECT_EQ(geschlossen, 2);
    EXPECT_FALSE(app::datei_existiert(draw::kalibrierung().cal_datei));
}

TEST_F(CalOkTest, PointChecks) {
    auto& pn = draw::kalibrierung().panel;
    auto& ok = draw::cal_ok_state();
    // UTM: a zone without band letter asks once; the answer's letter goes to every zone.
    geo::state().posform = 3;
    punkte(a, b);
    // The band letter is taken off both zones, yet one question settles both.
    pn.zone[0] = "32";
    pn.zone[1] = "32";
    boxes->answer(platform::vbYes);
    draw::cal_ok_click(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4316));
    EXPECT_EQ(pn.zone[0], "32X");
    EXPECT_EQ(pn.zone[1], "32X");
    EXPECT_EQ(ok.zonen_band, "X");
    // The remembered letter completes the new zone without another question, so the count of boxes
    // stays at 1.
    pn.zone[1] = "33";
    draw::cal_ok_click(1);
    EXPECT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(pn.zone[1], "33X");

    // MGRS: an empty zone is incomplete, a zone without band letter is not asked about.
    boxes->asked.clear();
    geo::state().posform = 4;
    punkte(a, b);
    const std::string zone = pn.zone[1];
    // A single blank counts as empty.
    pn.zone[1] = " ";
    boxes->answer(platform::vbOK);
    draw::cal_ok_click(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4310));

    // Degrees: a latitude without hemisphere warns once; Cancel stops.
    boxes->asked.clear();
    geo::state().posform = 0;
    punkte(a, b);
    pn.lat[0] = "51.7";
    // The previews above have set the mark, so it is cleared to show that a cancelled warning
    // stops before the calibration is computed.
    draw::kalibrierung().cal_geaendert = 0;
    boxes->answer(platform::vbCancel);
    draw::cal_ok_click(1);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4315));
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 0);
    // Cancel does not settle the warning, so the same text is asked about again. After OK the
    // preview goes through, and the third click no longer asks.
    boxes->answer(platform::vbOK);
    draw::cal_ok_click(1);
    EXPECT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(draw::kalibrierung().cal_geaendert, 2);
    draw::cal_ok_click(1);
    EXPECT_EQ(boxes->asked.size(), 2u);

    // An empty longitude.
    pn.lon[1] = "";
    boxes->answer(platform::vbOK);
    // OK runs the same check as the preview and stops before the file is written.
    draw::cal_ok_click(0);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(4310));
    EXPECT_FALSE(app::datei_existiert(draw::kalibrierung().cal_datei));
}

// A calibration file that cannot be written, in a folder that does not exist or without write
// rights of its own (mode 444, refused also to the administrator), is named in the save's own
// failure box, in the chosen language; the file stays as it was and the panel stays open.
TEST_F(CalOkTest, NothingWhileADrawingRunsAndAWriteErrorKeepsThePanel) {
    punkte(a, b);
    bool laeuft = true;
    // The callback reads the local flag by reference, so changing the flag later releases the
    // button without a new callback.
    draw::cal_ok_state().zeichnen_laeuft = [&] { return laeuft; };
    draw::cal_ok_click(0);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_FALSE(app::datei_existiert(draw::kalibrierung().cal_datei));
    laeuft = false;
    testsupport::ShippedTextsFolder texte;
    const std::string gesperrt = dir.write("gesperrt.cal", "PELmoro cal\r\nold\r\n");
    // Without the read-only mode the write would succeed and the case would prove nothing, so a
    // failed chmod ends the test here.
    ASSERT_EQ(::chmod(gesperrt.c_str(), 0444), 0);
    for (const std::string& pfad : {dir.file("fehlt/harz.cal"), gesperrt}) {
        for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
            SCOPED_TRACE(pfad + (sprache ? " German" : " English"));
            app::state().sprache = sprache;
            app::state().zeich_einst.cal_modus = 1;
            draw::kalibrierung().cal_datei = pfad;
            boxes->asked.clear();
            boxes->answer(platform::vbOK);
            draw::cal_ok_click(0);
            ASSERT_EQ(boxes->asked.size(), 1u);
            // The box must name the full path, followed by the fixed suffix, which stays the same
            // in both languages.
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(10130, pfad) + " in OK_Click");
            EXPECT_EQ(app::state().zeich_einst.cal_modus, 1);
            EXPECT_EQ(geschlossen, 0);
        }
    }
    // The old content is still complete, so the refused save has not cut the file short either.
    EXPECT_EQ(datei(gesperrt), "PELmoro cal\r\nold\r\n");
    ::chmod(gesperrt.c_str(), 0644);
    app::state().sprache = 0;
}

} // namespace
