// The annotation passes along the tracks: pause labels, distance, time and altitude marks
// with their labels, and the wrapped point texts. Screen places come from the points'
// caches; the labels are read from the recorded window calls and the marks' texts from the
// points' mark_text fields.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/aufzeichnungs_drucker.h"
#include "engine/durchgang.h"
#include "engine/marken.h"
#include "engine/zeichnen.h"
#include "geo/geodesy.h"
#include "platform/aufzeichnung.h"
#include "platform/bild_flaeche.h"
#include "platform/date.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"

namespace {

using platform::Aufruf;

// Seconds since 1989-12-31 00:00 UTC of a UTC moment.
int32_t utc(int y, int mo, int d, int h, int mi, int s = 0) {
    const platform::Date t = platform::DateSerial(y, mo, d) + platform::TimeSerial(h, mi, s);
    return static_cast<int32_t>(std::lround((t - platform::DateSerial(1989, 12, 31)) * 86400));
}

// Semicircles of longitude per distance unit along the equator, by the program's distance.
double je_einheit() {
    float d = 0;
    int16_t b = 0;
    geo::dist_int(geo::pos_rec{0, 1000000}, geo::pos_rec{0, 0}, d, b);
    return 1000000 / d;
}

struct Punkt {
    double km = 0;           // distance from the start along the equator
    int32_t zeit = 0;        // 0: none
    int16_t alt = 100;
    int16_t trk = 0, seg = 0;
    std::string text = std::string();
};

class Marken : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        draw::reset_state();
        draw::reset_ansicht();
        print::reset_state();
        engine::reset_state();
        testsupport::load_shipped_texts();
        platform::locale().decimal = '.';
        ASSERT_GE(QFontDatabase::addApplicationFont(
                      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                  0);
        app::DrawSettings& z = app::state().zeich_einst;
        z.zeich_status = 2;
        z.font_size = {8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};
        z.zeich_st.zeigen_t.value = 1;
        app::state().zeitzone_liste = "+1 L3 L10";
        draw::Zeichnung& zn = draw::state().zeichnung;
        zn.zeich_font = "Arial";
        zn.feld_breite = 300;
        zn.feld_hoehe = 100;
        zn.rand_oben = 10;
        zn.pixel_treffer.dimensionieren(300, 100);
        fenster.set_scale(0, 0, 300, 100);
        fenster.set_font_name("Arial");
        fenster.set_font_size(6);
        print::state().zeich = &fenster;
        auto dr = std::make_unique<enginetest::AufzeichnungsDrucker>();
        drucker = dr.get();
        print::drucker_setzen(std::move(dr), 0);
    }
    void TearDown() override {
        print::state().zeich = nullptr;
        print::reset_state();
        draw::reset_state();
        draw::reset_ansicht();
        engine::reset_state();
        app::reset_jobs();
        app::reset_state();
        app::res_txt_reset();
    }
    // The points 20 mm apart along y = 50; the first starts a track.
    void punkte(const std::vector<Punkt>& ps) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(ps.size(), draw::trackp_rec{});
        const double f = je_einheit();
        for (size_t i = 0; i < ps.size(); ++i) {
            draw::trackp_rec& p = d.trackp[i];
            p.lon = static_cast<int32_t>(std::lround(ps[i].km * f));
            p.time = ps[i].zeit;
            p.alt = ps[i].alt;
            p.trk_start = i == 0 ? int16_t{1} : ps[i].trk;
            p.seg_start = ps[i].seg;
            p.text = ps[i].text;
            p.colour = 3;
            p.scr_x = 10 + 20.0f * static_cast<float>(i);
            p.scr_y = 50;
            p.pulse = draw::pulse_none;
        }
        d.trackp_max = static_cast<int32_t>(ps.size()) - 1;
    }
    engine::Schritt marken(int16_t art, const std::string& feld, int16_t ziel = 0) {
        app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
        st.tr_interv.list_index = art;
        st.zeit_feld = feld;
        d.ziel = ziel;
        // The lists as the pass found them: a yield on a slow machine sees them unchanged.
        d.listen_merken();
        return engine::marken_zeichnen(d);
    }
    // The mark texts of all points (empty where there is no mark).
    static std::vector<std::string> texte() {
        std::vector<std::string> r;
        for (const draw::trackp_rec& p : draw::state().trackp) r.push_back(p.mark_text);
        return r;
    }
    std::vector<std::string> geschrieben() const {
        std::vector<std::string> r;
        for (const Aufruf& a : fenster.nur(Aufruf::Art::text)) r.push_back(a.text);
        return r;
    }
    static int32_t treffer(int x, int y) { return draw::state().zeichnung.pixel_treffer.at(x, y, 0); }

    platform::AufzeichnungsFlaeche fenster{1200, 400};
    enginetest::AufzeichnungsDrucker* drucker = nullptr;
    engine::Durchgang d;
};

TEST_F(Marken, DistanceMarksAtEveryMultipleWithTheUnitAtTheEnds) {
    punkte({{0}, {2}, {4}, {5.1}, {7}, {9}, {10.2}, {12.34}});
    ASSERT_EQ(marken(1, "5"), engine::Schritt::weiter);
    EXPECT_EQ(texte(), (std::vector<std::string>{"0 km ", "", "", "5 ", "", "", "10 ", "12.3 km "}));
    // Each mark has its circle and its cell in the hit map.
    // (the label placed over the cell counts one more)
    EXPECT_GE(treffer(10, 50), 1000);
    EXPECT_GE(treffer(70, 50), 1000);
    EXPECT_EQ(treffer(30, 50), 0);
    EXPECT_EQ(fenster.nur(Aufruf::Art::kreis).size(), 4u);
    // Kind 2: the unit on every mark.
    marken(2, "5");
    EXPECT_EQ(texte()[3], "5 km ");
    // A decimal interval: one decimal on the marks, two on the end mark; a comma counts
    // like the point.
    for (const char* feld : {"2.5", "2,5"}) {
        marken(1, feld);
        EXPECT_EQ(texte(), (std::vector<std::string>{"0.0 km ", "", "2.5 ", "5.0 ", "", "7.5 ", "10.0 ", "12.34 km "}))
            << feld;
    }
    // No interval: no distance marks, the old texts stay.
    marken(1, "0");
    EXPECT_EQ(texte()[2], "2.5 ");
}

TEST_F(Marken, ASecondTrackStartsItsDistanceAgain) {
    punkte({{0}, {3}, {6.5}, {20, 0, 100, 1}, {23.5}, {26}});
    marken(1, "3");
    // The first track's last point shows its total; the second starts at 0 again.
    EXPECT_EQ(texte(), (std::vector<std::string>{"0 km ", "3 ", "6.5 km ", "0 km ", "3 ", "6.0 km "}));
}

TEST_F(Marken, PointsOutsideMoveTheIntervalOn) {
    punkte({{0}, {5.5}, {10.5}, {12}});
    draw::state().trackp[1].scr_y = 95; // below the field less the top margin
    marken(1, "5");
    EXPECT_EQ(texte(), (std::vector<std::string>{"0 km ", "", "10 ", "12.0 km "}));
}

TEST_F(Marken, ClockTimeMarksRoundDownToTheInterval) {
    // Local time is UTC + 2 in June.
    const int h = 7;
    punkte({{0, utc(2024, 6, 10, h, 7)}, {0.1, utc(2024, 6, 10, h, 12)}, {0.2, utc(2024, 6, 10, h, 17)},
            {0.3, utc(2024, 6, 10, h, 31)}, {0.4, utc(2024, 6, 10, h, 44)}, {0.5, utc(2024, 6, 10, h, 46)},
            {0.6, utc(2024, 6, 10, h + 1, 0)}, {0.7, utc(2024, 6, 10, h + 1, 2)}});
    ASSERT_EQ(marken(3, "15"), engine::Schritt::weiter);
    EXPECT_EQ(texte(), (std::vector<std::string>{"09:07 ", "", "09:15 ", "09:30 ", "", "09:45 ", "10:00 ",
                                                 "10:02 "}));
    const std::vector<std::string> g = geschrieben();
    EXPECT_NE(std::find(g.begin(), g.end(), "09:45"), g.end());
    // A list over several days puts the day of the month in front.
    draw::state().trackp[7].time = utc(2024, 6, 11, h + 1, 2);
    marken(3, "15");
    EXPECT_EQ(texte()[0], "(10)09:07 ");
    EXPECT_EQ(texte()[7], "(11)10:02 ");
}

TEST_F(Marken, ClockTimeMarksFollowLocalTimeAcrossMidnightAndTheClockChange) {
    // 23:50 to 00:20 local time on a June night: the marks fall on local quarters.
    punkte({{0, utc(2024, 6, 10, 21, 50)}, {0.1, utc(2024, 6, 10, 21, 58)}, {0.2, utc(2024, 6, 10, 22, 1)},
            {0.3, utc(2024, 6, 10, 22, 16)}, {0.4, utc(2024, 6, 10, 22, 20)}});
    marken(3, "15");
    EXPECT_EQ(texte(), (std::vector<std::string>{"23:50 ", "", "00:00 ", "00:15 ", "00:20 "}));
    // The spring change at 01:00 UTC: local time jumps from 02:00 to 03:00.
    punkte({{0, utc(2024, 3, 31, 0, 30)}, {0.1, utc(2024, 3, 31, 0, 55)}, {0.2, utc(2024, 3, 31, 1, 5)},
            {0.3, utc(2024, 3, 31, 1, 40)}, {0.4, utc(2024, 3, 31, 2, 10)}});
    marken(3, "60");
    EXPECT_EQ(texte(), (std::vector<std::string>{"01:30 ", "", "03:00 ", "", "04:10 "}));
}

TEST_F(Marken, MovingTimeLeavesTheGapOutElapsedTimeKeepsIt) {
    const int32_t t0 = utc(2024, 6, 10, 7, 0);
    auto m = [t0](int min) { return t0 + 60 * min; };
    punkte({{0, m(0)}, {0.1, m(4)}, {0.2, m(8)}, {0.3, m(18), 100, 0, -1}, {0.4, m(23)}, {0.5, m(27)}});
    marken(4, "10");
    EXPECT_EQ(texte(), (std::vector<std::string>{"0:00 ", "", "", "", "0:10 ", "0:17 "}));
    marken(5, "10");
    EXPECT_EQ(texte(), (std::vector<std::string>{"0:00 ", "", "", "0:10 ", "0:20 ", "0:27 "}));
}

TEST_F(Marken, TheTimeIntervalAsTyped) {
    struct Fall {
        const char* text;
        bool zahl;
        int32_t minuten;
    };
    for (const Fall& f : {Fall{"15", true, 15}, Fall{" 7,5 ", true, 8}, Fall{"6.5", true, 6}, Fall{"0", true, 1},
                          Fall{"-3", true, 1}, Fall{"0.2", true, 1}, Fall{"40000", true, 32567},
                          Fall{"abc", false, 0}, Fall{"", false, 0}, Fall{"12x", false, 0}}) {
        double w = 0;
        ASSERT_EQ(engine::intervall_lesen(f.text, w), f.zahl) << f.text;
        if (f.zahl) EXPECT_EQ(engine::minuten_intervall(w), f.minuten) << f.text;
    }
    // A text that is no number draws no time marks and says so in the closing note.
    punkte({{0, utc(2024, 6, 10, 7, 7)}, {0.1, utc(2024, 6, 10, 7, 30)}});
    draw::state().trackp[0].mark_text = "old";
    EXPECT_EQ(marken(3, "1O"), engine::Schritt::weiter);
    EXPECT_EQ(d.hinweis_text, app::res_txt(9760, "1O"));
    EXPECT_EQ(texte()[0], "old");
    // Half a minute still marks every minute.
    d.hinweis_text.clear();
    marken(3, "0.4");
    EXPECT_EQ(texte()[1], "09:30 ");
    EXPECT_EQ(d.hinweis_text, "");
}

TEST_F(Marken, AltitudeMarksAtEachLevelOnce) {
    punkte({{0, 0, 95}, {1, 0, 98}, {2, 0, 102}, {3, 0, 99}, {4, 0, 103}, {5, 0, 150}, {6, 0, 201}, {7, 0, 250},
            {8, 0, 305}});
    marken(6, "100");
    EXPECT_EQ(texte(), (std::vector<std::string>{"95 m ", "", "100 ", "", "", "", "200 ", "", "305 m "}));
    marken(7, "100");
    EXPECT_EQ(texte()[2], "100 m ");
    // In feet the ends show the altitude in feet.
    app::state().fakt_hoehe = 0.3048f;
    app::state().einheit_hoehe_text = "ft";
    marken(6, "1000");
    EXPECT_EQ(texte()[0], platform::CStr(static_cast<float>(95 / 0.3048f)) + " ft ");
    EXPECT_EQ(texte()[8], platform::CStr(static_cast<float>(305 / 0.3048f)) + " ft ");
    EXPECT_EQ(texte()[6], "") << "660 ft crosses no level of 1000 ft";
}

TEST_F(Marken, PauseLabelsAfterGapsOfAMinuteOrMore) {
    const int32_t t0 = utc(2024, 6, 10, 7, 0);
    app::ZeichStControls& st = app::state().zeich_einst.zeich_st;
    st.zeigen_pausen.value = 1;
    punkte({{0, t0},
            {0.1, t0 + 10},
            {0.2, t0 + 69, 100, 0, -1},            // 59 s: no pause
            {0.3, t0 + 80},
            {0.4, t0 + 140, 100, 0, -1},           // 60 s
            {0.5, t0 + 150},
            {0.6, t0 + 150 + 2592000, 100, 0, -1}, // 30 days: the text alone
            {0.7, t0 + 2592000 + 200},
            {0.8, t0 + 2592000 + 9000, 100, 1, -1}}); // a new track: no pause
    marken(0, "");
    const std::vector<std::string> g = geschrieben();
    EXPECT_EQ(g, (std::vector<std::string>{app::res_txt(4630) + " 0:01", app::res_txt(4630)}));
    EXPECT_EQ(treffer(50, 50), 0);
    EXPECT_GE(treffer(90, 50), 1000);
    EXPECT_GE(treffer(130, 50), 1000);
    EXPECT_EQ(treffer(170, 50), 0);
    EXPECT_TRUE(fenster.nur(Aufruf::Art::kreis).empty()) << "no circle at a pause";
}

TEST_F(Marken, LongPointTextsAreWrappedNearTheTwentiethCharacter) {
    struct Fall {
        std::string ein, aus;
    };
    const std::string ohne(25, 'x');
    for (const Fall& f : {Fall{"short text", "short text"},
                          Fall{"abcdefghijklmnopq stuvwxy", "abcdefghijklmnopq\tstuvwxy"}, // blank at 18
                          Fall{"abcdefghijklmnopqrs uvwxy z", "abcdefghijklmnopqrs\tuvwxy z"},
                          Fall{"abcdefghijklmnopqrstu wxyz", "abcdefghijklmnopqrstu\twxyz"}, // at 22
                          Fall{ohne, std::string(20, 'x') + "\t" + std::string(5, 'x')}}) {
        EXPECT_EQ(engine::punkt_text_umbrechen(f.ein), f.aus) << f.ein;
    }
    // The pass writes the texts of the points inside as the labels' second text.
    punkte({{0, 0, 100, 0, 0, "abcdefghijklmnopq stuvwxy"}, {1}, {2, 0, 100, 0, 0, "Hut"}});
    draw::state().trackp[2].scr_x = 400; // outside
    app::state().zeich_einst.zeich_st.zeigen_txt.value = 1;
    d.listen_merken();
    ASSERT_EQ(engine::punkt_texte_zeichnen(d), engine::Schritt::weiter);
    const std::vector<std::string> g = geschrieben();
    EXPECT_EQ(g, (std::vector<std::string>{"abcdefghijklmnopq", "stuvwxy"}));
}

TEST_F(Marken, MarksOnPaperAndAPictureOfThem) {
    platform::BildFlaeche bild{1200, 400};
    bild.set_scale(0, 0, 300, 100);
    bild.set_font_name("Arial");
    bild.set_font_size(6);
    print::state().zeich = &bild;
    app::state().druck_sw = true;
    punkte({{0}, {2}, {4}, {5.1}, {7}, {9}, {10.2}, {12.34}});
    ASSERT_EQ(marken(1, "5", 1), engine::Schritt::weiter);
    bild.bild().save("marken_distanz.png");
    const std::vector<Aufruf> k = drucker->nur(Aufruf::Art::kreis);
    ASSERT_EQ(k.size(), 4u);
    EXPECT_FLOAT_EQ(k[1].x1, 70);
    EXPECT_FLOAT_EQ(k[1].x2, 0.4f); // half of 4 / 5 on paper
    EXPECT_EQ(k[1].farbe, 0xFF0000u) << "the track's colour when printed in colour";
    print::state().zeich = &fenster;
}

} // namespace
