// Sending tracks to a simulated receiver (job T_S) with the choices of the dialog T_write:
// the active log or named saved tracks, compressed or split to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "draw/gummiband.h"
#include "draw/mark_bereich.h"
#include "draw/trackpoints.h"
#include "platform/aufzeichnung.h"
#include "print/druck_hilfen.h"
#include "gps/fields.h"
#include "gps/trk_transfer.h"
#include "gps/trk_write.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;

namespace {

int32_t le32(const std::string& s, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[off + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

class TrackSenden : public GpsFixture {
protected:
    TrackSenden() {
        app::AppState& a = app::state();
        a.profil = "Test";
        a.gps_max_trackp = 10000;
        a.gps_max_trackp_gesp = 500;
        a.gps_max_tracks = 20;
        a.gps_zeichensatz = -4;
        a.gps_name_len = 20;
        draw::reset_state();
        reset_t_write();
        jobs_installieren();
        link_installieren();
        trk_nachbarn().t_write_zeigen = [this] {
            ++gezeigt;
            TWrite& t = t_write();
            coms.push_back(t.com);
            if (antworten.empty()) {
                t.Abbr_Click();
                return;
            }
            auto f = antworten.front();
            antworten.erase(antworten.begin());
            f(t);
        };
    }
    ~TrackSenden() override {
        app::set_link_oeffnen(nullptr);
        trk_nachbarn() = TrkNachbarn{};
        reset_t_write();
        draw::reset_state();
    }
    // A track of n points starting at index erster with the text of its first point.
    void track(int n, const std::string& text) {
        draw::DrawState& d = draw::state();
        if (d.track_max < 0) {
            d.track_namen = {"/tmp/walk.t"};
            d.track_max = 0;
        }
        for (int k = 0; k < n; ++k) {
            draw::trackp_rec p;
            p.lat = 500000000 + static_cast<int32_t>(d.trackp.size()) * 100;
            p.lon = 100000000;
            p.time = 1000 + static_cast<int32_t>(d.trackp.size());
            p.alt = static_cast<int16_t>(k % 100);
            p.seg_start = k == 0 ? -1 : 0;
            p.trk_start = k == 0 ? 1 : 0;
            if (k == 0) p.text = text;
            d.trackp.push_back(p);
        }
        d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
    }
    static std::vector<GarminPacket> punkte(const std::vector<GarminPacket>& v) {
        std::vector<GarminPacket> out;
        for (const GarminPacket& p : v)
            if (p.id == 34) out.push_back(p);
        return out;
    }
    static std::vector<GarminPacket> koepfe(const std::vector<GarminPacket>& v) {
        std::vector<GarminPacket> out;
        for (const GarminPacket& p : v)
            if (p.id == 99) out.push_back(p);
        return out;
    }
    static std::string kopfname(const GarminPacket& p) { return p.data.substr(2, p.data.size() - 3); }
    // The index of a sent point in the array, by its latitude.
    static int32_t index(const GarminPacket& p) { return (le32(p.data, 0) - 500000000) / 100; }
    const std::string& op2() const { return app::headless_job_windows().op2_anz; }

    int gezeigt = 0;
    std::vector<std::string> coms;
    std::vector<std::function<void(TWrite&)>> antworten;
};

auto als_gespeichert(const std::string& name, int toolong = 1) {
    return [name, toolong](TWrite& t) {
        t.saved_Click();
        t.Tracknam = name;
        t.toolong_do_Click(toolong);
        t.OKButton_Click();
    };
}
auto ins_aktive_log(int toolong = 1) {
    return [toolong](TWrite& t) {
        t.act_Click();
        t.toolong_do_Click(toolong);
        t.OKButton_Click();
    };
}

} // namespace

TEST_F(TrackSenden, DialogLimitsAndChoices) {
    app::AppState& a = app::state();
    TWrite& t = t_write();
    // 300 points for the active log with 9800 sent: limit 200, the frame shows, compress.
    t.com = " 300 9800 0";
    t.act_Click();
    EXPECT_EQ(t.hoehe, 3084);
    EXPECT_TRUE(t.toolong_do_enabled[1]);
    EXPECT_EQ(t.pending, "C");
    // With 9999 sent the limit is 1: compress gives way to "anyway".
    t.com = " 300 9999 0";
    t.toolong_do_Click(1);
    EXPECT_FALSE(t.toolong_do_enabled[1]);
    EXPECT_EQ(t.toolong_do, 0);
    EXPECT_EQ(t.pending, "");
    // A saved track of 1200 points: three pieces.
    t.com = " 1200 0 0";
    t.saved_Click();
    t.toolong_do_Click(2);
    EXPECT_TRUE(t.toolong_do_enabled[2]);
    EXPECT_EQ(t.pending, "3");
    // A track that fits: no frame.
    t.com = " 100 0 0";
    t.Form_Activate();
    EXPECT_EQ(t.hoehe, 1728);
    EXPECT_EQ(t.pending, "");
    // One point a piece would never end: no split then.
    a.gps_max_trackp_gesp = 1;
    t.com = " 1200 0 0";
    t.Form_Activate();
    EXPECT_FALSE(t.toolong_do_enabled[2]);
}

TEST_F(TrackSenden, DialogOkChecksTheSavedTrackCount) {
    TWrite& t = t_write();
    t.com = " 1200 0 19";
    t.saved_Click();
    t.toolong_do_Click(2);
    t.visible = true;
    boxes_->answer(platform::vbCancel);
    t.OKButton_Click();
    EXPECT_TRUE(t.visible); // Cancel in the warning keeps the dialog open
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2859, 22, "GPS") + "\r\n" + app::res_txt(2760));
    boxes_->answer(platform::vbOK);
    t.OKButton_Click();
    EXPECT_FALSE(t.visible);
    EXPECT_EQ(t.com, "S");
    // Split with the active log chosen: a beep, "anyway" selected, the dialog stays.
    t.com = " 20000 0 0";
    t.visible = true;
    t.act_Click();
    t.toolong_do = 2;
    const int beeps = boxes_->beeps;
    t.OKButton_Click();
    EXPECT_EQ(boxes_->beeps, beeps + 1);
    EXPECT_EQ(t.toolong_do, 0);
    EXPECT_TRUE(t.visible);
    // Neither target: the result is empty.
    t.act = t.saved = false;
    t.com = " 10 0 0";
    t.Form_Activate();
    t.OKButton_Click();
    EXPECT_EQ(t.com, "");
}

TEST_F(TrackSenden, CompressedIntoTheActiveLog) {
    track(1000, "");
    app::state().gps_max_trackp = 501;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    antworten.push_back(ins_aktive_log(1));
    app::job_starten("T_S");
    ASSERT_EQ(coms.size(), 1u);
    EXPECT_EQ(coms[0], " 1000 0 0");
    const std::vector<GarminPacket> p = punkte(sim.tracks());
    ASSERT_EQ(p.size(), 501u);
    for (size_t k = 0; k < 500; ++k) EXPECT_EQ(index(p[k]), static_cast<int32_t>(2 * k));
    EXPECT_EQ(index(p[500]), 999);
    const std::vector<GarminPacket> h = koepfe(sim.tracks());
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(kopfname(h[0]), "ACTIVE LOG");
    EXPECT_EQ(op2(), app::res_txt(2830, 501));
    // D301 points: altitude, no depth, the new-segment byte.
    ASSERT_EQ(p[1].data.size(), 21u);
    EXPECT_EQ(p[1].data.substr(12, 4), single_to_bytes(2.0f));
    EXPECT_EQ(p[1].data.substr(16, 4), std::string("\x51\x59\x04\x69", 4));
    EXPECT_EQ(p[0].data[20], 1);
    EXPECT_EQ(p[1].data[20], 0);
    const std::vector<GarminPacket> alle = sim.empfangen();
    EXPECT_EQ(alle.back().id, 12);
    // The count announced is the number of packets that followed: 501 points and a header.
    const std::vector<GarminSim::Abschluss> ab = sim.abschluesse();
    ASSERT_EQ(ab.size(), 1u);
    EXPECT_EQ(ab[0].records, 502);
    EXPECT_EQ(ab[0].pakete, 502);
    EXPECT_EQ(ab[0].befehl, 6);
}

TEST_F(TrackSenden, SplitIntoSavedTracksThatShareAPoint) {
    track(1200, "NAME");
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    antworten.push_back(als_gespeichert("NAME", 2));
    app::job_starten("T_S");
    const std::vector<GarminPacket> h = koepfe(sim.tracks());
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(kopfname(h[0]), "NAME");
    EXPECT_EQ(kopfname(h[1]), "NAME      +A");
    EXPECT_EQ(kopfname(h[2]), "NAME      +B");
    // Packets in order: a header, then the points of its piece.
    std::vector<std::vector<int32_t>> stuecke;
    for (const GarminPacket& q : sim.tracks()) {
        if (q.id == 99) stuecke.emplace_back();
        else stuecke.back().push_back(index(q));
    }
    ASSERT_EQ(stuecke.size(), 3u);
    EXPECT_EQ(stuecke[0].size(), 500u);
    EXPECT_EQ(stuecke[1].front(), 499);
    EXPECT_EQ(stuecke[1].size(), 500u);
    EXPECT_EQ(stuecke[2].front(), 998);
    EXPECT_EQ(stuecke[2].back(), 1199);
    EXPECT_EQ(gezeigt, 1);
    // Three headers and 1202 points, the two shared points counted where they are sent.
    const std::vector<GarminSim::Abschluss> ab = sim.abschluesse();
    ASSERT_EQ(ab.size(), 1u);
    EXPECT_EQ(ab[0].records, 1205);
    EXPECT_EQ(ab[0].pakete, 1205);
}

TEST_F(TrackSenden, NamesColoursAndDefaults) {
    track(3, "TOUR");
    track(3, "TOUR");
    track(3, "lake&DB");
    track(3, "");
    draw::state().trackp[6].colour = 0;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    app::ini_write("Test", "track_defcol", "7");
    antworten.push_back(als_gespeichert("TOUR"));
    antworten.push_back(als_gespeichert("TOUR"));
    antworten.push_back(als_gespeichert("lake&DB"));
    antworten.push_back(als_gespeichert(" "));
    app::job_starten("T_S");
    const std::vector<GarminPacket> h = koepfe(sim.tracks());
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(kopfname(h[0]), "TOUR");
    EXPECT_EQ(kopfname(h[1]), "TOUR      +02");
    EXPECT_EQ(kopfname(h[2]), "LAKE");
    EXPECT_EQ(static_cast<uint8_t>(h[2].data[1]), 4);
    EXPECT_EQ(static_cast<uint8_t>(h[0].data[1]), 7); // the profile's colour
    EXPECT_EQ(kopfname(h[3]), "PELMORO 4");
    // The dialog got each track's count, the points in the active log and the saved tracks sent.
    EXPECT_EQ(coms, (std::vector<std::string>{" 3 0 0", " 3 0 1", " 3 0 2", " 3 0 3"}));
    // The records announced: 12 points and 4 headers.
    const std::vector<GarminPacket> alle = sim.empfangen();
    for (const GarminPacket& q : alle)
        if (q.id == 27) EXPECT_EQ(q.data, testsupport::le16(16));
}

// A default colour that is a word, too large for its key or none a track record carries (a
// byte) counts as absent: the header gets the colour a missing key gives, 0.
TEST_F(TrackSenden, ADefaultColourThatIsNoneOrTooLargeIsTheMissingKeys) {
    track(3, "TOUR");
    const std::pair<std::optional<std::string>, int> faelle[] = {
        {std::nullopt, 0}, {"12", 12},   {"abc", 0}, {"99999999999999999999", 0}, {"70000", 0},
        {"-40000", 0},     {"300", 0},   {"-1", 0},  {"255", 255},
    };
    for (const auto& [wert, farbe] : faelle) {
        SCOPED_TRACE(wert.value_or("(missing)"));
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        app::ini_write("Test", "track_defcol", wert);
        antworten.push_back(als_gespeichert("TOUR"));
        app::job_starten("T_S");
        const std::vector<GarminPacket> h = koepfe(sim.tracks());
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(static_cast<uint8_t>(h[0].data[1]), farbe);
        EXPECT_TRUE(boxes_->asked.empty());
    }
}

TEST_F(TrackSenden, SkipAbortAndD300) {
    track(5, "A");
    track(5, "B");
    testsupport::GarminModell m = testsupport::etrex_legend();
    m.protokolle = {{'L', 1}, {'A', 10}, {'A', 100}, {'D', 100}, {'A', 300}, {'D', 300}};
    GarminSim sim(m);
    verbinden(sim);
    // The first track skipped, the second into the active log: no headers under A300.
    antworten.push_back([](TWrite& t) { t.CancelButton_Click(); });
    antworten.push_back(ins_aktive_log());
    app::job_starten("T_S");
    EXPECT_TRUE(koepfe(sim.tracks()).empty());
    const std::vector<GarminPacket> p = punkte(sim.tracks());
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(index(p[0]), 5);
    EXPECT_EQ(p[0].data.size(), 13u);
    EXPECT_EQ(p[0].data[12], 1);
    EXPECT_EQ(p[1].data[12], 0);
    link_oeffnen(false);

    // The dialog's abort ends the upload with Xfer_Cmplt and nothing sent.
    antworten.push_back([](TWrite& t) { t.Abbr_Click(); });
    const size_t vorher = sim.empfangen().size();
    app::job_starten("T_S");
    const std::vector<GarminPacket> alle = sim.empfangen();
    EXPECT_EQ(alle.back().id, 12);
    for (size_t k = vorher; k < alle.size(); ++k) EXPECT_NE(alle[k].id, 34);
    EXPECT_EQ(op2(), app::res_txt(2830, 0));
}

TEST_F(TrackSenden, AStopPressedWhileTheTrackIsShownStopsTheSend) {
    track(5, "A");
    // The drawing is open: each track is highlighted on it before its dialog. The user
    // presses stop while that drawing lets events run.
    struct StopBeimZeichnen : platform::AufzeichnungsFlaeche {
        void line(float x1, float y1, float x2, float y2, std::optional<uint32_t> farbe,
                  platform::LinienArt art) override {
            app::jobs().job_abbruch = 1;
            AufzeichnungsFlaeche::line(x1, y1, x2, y2, farbe, art);
        }
    } flaeche;
    draw::DrawState& d = draw::state();
    d.zeichnung.feld_breite = 100;
    d.zeichnung.feld_hoehe = 100;
    for (int k = 0; k <= d.trackp_max; ++k) {
        d.trackp[static_cast<size_t>(k)].scr_x = 10.0f + 10.0f * k;
        d.trackp[static_cast<size_t>(k)].scr_y = 50;
    }
    draw::reset_mark_bereich();
    draw::set_zeich_sichtbar([] { return true; });
    print::state().zeich = &flaeche;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    antworten.push_back(ins_aktive_log());
    app::job_starten("T_S");
    print::state().zeich = nullptr;
    draw::set_zeich_sichtbar(nullptr);
    draw::reset_mark_bereich();
    EXPECT_EQ(gezeigt, 1);
    EXPECT_FALSE(flaeche.nur(platform::Aufruf::Art::linie).empty());
    EXPECT_TRUE(punkte(sim.tracks()).empty());
}

TEST_F(TrackSenden, TheMarkedRangeOnlyWhenAsked) {
    track(30, "A");
    app::state().mark_von = 10;
    app::state().mark_bis = 20;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    boxes_->answer(platform::vbNo);
    antworten.push_back(ins_aktive_log());
    app::job_starten("T_S");
    EXPECT_EQ(punkte(sim.tracks()).size(), 30u);
    link_oeffnen(false);
    boxes_->answer(platform::vbYes);
    antworten.push_back(ins_aktive_log());
    app::job_starten("T_S");
    const std::vector<GarminPacket> p = punkte(sim.tracks());
    ASSERT_EQ(p.size(), 11u);
    EXPECT_EQ(index(p[0]), 10);
}

TEST_F(TrackSenden, ALostPointIsNoSuccess) {
    track(5, "A");
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    testsupport::GarminSim::Fehler f;
    f.stumm_ab = 3 + 1 + 1 + 4; // identification, Records, header, four points
    sim.fehler(f);
    boxes_->answer(platform::vbNo); // no repeats after the time-out
    antworten.push_back(ins_aktive_log());
    app::job_starten("T_S");
    EXPECT_EQ(op2(), app::res_txt(2730));
}

// The status that the points are being sent comes once the question of each track is
// answered; while a question stands, the status says no such thing.
TEST_F(TrackSenden, TheSendingStatusComesAfterTheQuestions) {
    track(40, "");
    track(10, "SECOND");
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    AnzeigeVerlauf w;
    const std::string senden = app::res_txt(2860, "eTrex Legend ", 50);
    std::vector<std::string> bei_frage;
    size_t gezeigt_bis = 0;
    for (int k = 0; k < 2; ++k)
        antworten.push_back([&](TWrite& t) {
            bei_frage.push_back(w.anz);
            gezeigt_bis = w.verlauf.size();
            ins_aktive_log()(t);
        });
    app::job_starten("T_S");
    ASSERT_EQ(gezeigt, 2);
    EXPECT_EQ(punkte(sim.tracks()).size(), 50u);
    EXPECT_EQ(w.op2_anz, app::res_txt(2830, 50));
    for (const std::string& t : bei_frage) EXPECT_NE(t, senden);
    const auto s = std::find(w.verlauf.begin(), w.verlauf.end(), senden);
    ASSERT_NE(s, w.verlauf.end());
    EXPECT_GE(static_cast<size_t>(s - w.verlauf.begin()), gezeigt_bis);
    EXPECT_EQ(std::count(w.verlauf.begin(), w.verlauf.end(), senden), 1);
}
