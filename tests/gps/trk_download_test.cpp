// Reading tracks from a simulated receiver over the pseudo-terminal (job T_L): the active
// log and saved tracks, the date correction, the choice of tracks, and the track saved as a
// file afterwards.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <cstring>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/times.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "formats/track_jobs.h"
#include "geo/state.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"
#include "model/save_commands.h"
#include "platform/date.h"
#include "platform/number.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;

namespace {

std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string f32(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return le32(static_cast<int32_t>(u));
}
const std::string keine("\x51\x59\x04\x69", 4);

// A D310 header and a D301 point as a receiver sends them.
GarminPacket kopf(const std::string& name, uint8_t farbe) {
    return {99, std::string(1, '\x01') + std::string(1, static_cast<char>(farbe)) + name + std::string(1, '\0')};
}
GarminPacket d301(int32_t lat, int32_t lon, int32_t zeit, float alt, const std::string& tiefe = keine,
                  bool neu = false) {
    return {34, le32(lat) + le32(lon) + le32(zeit) + f32(alt) + tiefe + std::string(1, neu ? '\x01' : '\0')};
}
GarminPacket d300(int32_t lat, int32_t lon, int32_t zeit, bool neu) {
    return {34, le32(lat) + le32(lon) + le32(zeit) + std::string(1, neu ? '\x01' : '\0')};
}

// Seconds of today at 12:00 UTC, minus days.
int32_t mittag(int tage_zurueck) {
    const double heute = std::floor(platform::NowUtc());
    return static_cast<int32_t>((heute - app::zeit_basis - tage_zurueck) * 86400 + 43200);
}

class Tracks : public GpsFixture {
protected:
    Tracks() {
        app::AppState& a = app::state();
        a.profil = "Test";
        draw::reset_state();
        model::reset_save_state();
        draw::state().track_namen = {"receiver"};
        draw::state().track_max = 0;
        jobs_installieren();
        link_installieren();
        trk_nachbarn().seltrack_zeigen = [this](SelTrackListe& l) {
            auswahl = l;
            if (waehlen) waehlen(l);
        };
    }
    ~Tracks() override {
        app::set_link_oeffnen(nullptr);
        trk_nachbarn() = TrkNachbarn{};
        draw::reset_state();
    }
    const std::string& op2() const { return app::headless_job_windows().op2_anz; }
    const draw::trackp_rec& pt(int32_t i) const { return draw::state().trackp[static_cast<size_t>(i)]; }

    // The tracks are dated from today: the clock stands, so that the day cannot turn
    // between the data made here and the reading.
    platform::FesteUhr uhr{1623752430.0};
    SelTrackListe auswahl;
    std::function<void(SelTrackListe&)> waehlen;
};

} // namespace

TEST_F(Tracks, TenThousandPointsCorrectedChosenAndSaved) {
    // The active log: 10 000 points two years ago (the receiver's clock is off), then a saved
    // track without times.
    std::vector<GarminPacket> trk = {kopf("ACTIVE LOG", 5)};
    const int32_t t0 = mittag(730);
    for (int i = 0; i < 10000; ++i)
        trk.push_back(d301(500000000 + i * 3000, 100000000 + i * 2000, t0 + i * 5, 100.0f + (i % 50), keine, i == 5000));
    trk.push_back(kopf("HIKE", 9));
    for (int i = 0; i < 20; ++i) trk.push_back(d301(510000000 + i * 1000, 100000000, -1, 1e25f));
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.tracks_setzen(trk);
    // The question names the first timed point and proposes its date; that date keeps the times.
    const std::string datum = app::time_text(t0, 4);
    boxes_->answer_input(datum);
    waehlen = [](SelTrackListe& l) { l.gewaehlt.assign(l.gewaehlt.size(), true); };
    app::job_starten("T_L");

    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_TRUE(boxes_->asked[0].input);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(5525, 1, datum));
    EXPECT_EQ(boxes_->asked[0].default_text, datum);

    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 10019);
    EXPECT_EQ(pt(0).trk_start, 1);
    EXPECT_EQ(pt(0).seg_start, -1);
    EXPECT_EQ(pt(0).text, "");
    EXPECT_EQ(pt(0).time, t0);
    EXPECT_EQ(pt(9999).time, t0 + 9999 * 5);
    EXPECT_EQ(pt(1).seg_start, 0);
    EXPECT_EQ(pt(5000).seg_start, -1);
    EXPECT_EQ(pt(5000).trk_start, 0);
    EXPECT_EQ(pt(17).alt, 117);
    EXPECT_EQ(pt(10000).text, "HIKE&R ");
    EXPECT_EQ(pt(10000).trk_start, 1);
    EXPECT_EQ(pt(10000).time, 0);
    EXPECT_EQ(pt(10000).alt, draw::alt_none);
    EXPECT_EQ(app::ini_read("Test", "track_defcol"), "5");
    EXPECT_EQ(op2(), app::res_txt(2410, " 10020"));
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_t.value, 1);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel,
              "Track " + platform::short_date_text(app::time_to_local(pt(0).time)));

    // The choice listed both: the active log preselected, the saved track not.
    ASSERT_EQ(auswahl.Tracklist.size(), 2u);
    EXPECT_EQ(auswahl.gewaehlt, (std::vector<bool>{true, false}));
    EXPECT_EQ(auswahl.Tracklist[1].substr(0, 7), "SAVED\t\t");
    EXPECT_NE(auswahl.Tracklist[1].find(app::res_txt(5524, 20) + "    HIKE&R "), std::string::npos);
    EXPECT_FALSE(auswahl.incl_visible);
    EXPECT_EQ(auswahl.Label1, app::res_txt(6520));

    // Saved as the own track file and read back: every field came through.
    const std::vector<draw::trackp_rec> vorher(d.trackp.begin(), d.trackp.begin() + d.trackp_max + 1);
    app::state().track_format = "Track";
    app::state().job_datei = dir_.file("log.t");
    formats::D_T_Schreiben("");
    EXPECT_EQ(app::jobs().akt, "OK");
    draw::reset_state();
    draw::state().track_namen = {"file"};
    draw::state().track_max = 0;
    app::state().job_datei = dir_.file("log.t");
    formats::D_T_Lesen_click(0);
    ASSERT_EQ(draw::state().trackp_max, 10019);
    for (int32_t i = 0; i <= 10019; i += 1) {
        const draw::trackp_rec& a = vorher[static_cast<size_t>(i)];
        const draw::trackp_rec& b = pt(i);
        ASSERT_EQ(a.lat, b.lat) << i;
        ASSERT_EQ(a.lon, b.lon) << i;
        ASSERT_EQ(a.time, b.time) << i;
        ASSERT_EQ(a.alt, b.alt) << i;
        ASSERT_EQ(a.seg_start, b.seg_start) << i;
        ASSERT_EQ(a.trk_start != 0, b.trk_start != 0) << i;
        ASSERT_EQ(a.text, b.text) << i;
    }

    // Saved as GPX and read back: positions to the file's six decimals, times, altitudes and
    // segments.
    app::state().track_format = "GPS";
    app::state().job_datei = dir_.file("log.gpx");
    app::jobs().akt.clear();
    formats::D_T_Schreiben("");
    EXPECT_EQ(app::jobs().akt, "OK");
    draw::reset_state();
    draw::state().track_namen = {"file"};
    draw::state().track_max = 0;
    app::state().job_datei = dir_.file("log.gpx");
    formats::D_T_Lesen_click(0);
    ASSERT_EQ(draw::state().trackp_max, 10019);
    for (int32_t i = 0; i <= 10019; i += 7) {
        const draw::trackp_rec& a = vorher[static_cast<size_t>(i)];
        const draw::trackp_rec& b = pt(i);
        ASSERT_NEAR(a.lat, b.lat, 12) << i;
        ASSERT_NEAR(a.lon, b.lon, 12) << i;
        ASSERT_EQ(a.time, b.time) << i;
        ASSERT_EQ(a.alt, b.alt) << i;
        ASSERT_EQ(a.seg_start != 0, b.seg_start != 0) << i;
    }
}

TEST_F(Tracks, TheChoiceRemovesTracksThatWereNotKept) {
    // Two tracks: 3 km with times, then one without times.
    std::vector<GarminPacket> trk = {kopf("ACTIVE LOG", 255)};
    const int32_t t0 = mittag(1);
    for (int i = 0; i < 4; ++i) trk.push_back(d301(500000000 + i * 12000000 / 100, 100000000, t0 + i * 60, 10));
    trk.push_back(kopf("OLD", 255));
    for (int i = 0; i < 3; ++i) trk.push_back(d301(520000000 + i * 1000, 100000000, -1, 10));
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.tracks_setzen(trk);
    app::job_starten("T_L");
    ASSERT_EQ(auswahl.Tracklist.size(), 2u);
    EXPECT_EQ(auswahl.gewaehlt, (std::vector<bool>{true, false}));
    EXPECT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(op2(), app::res_txt(2410, " 7") + " " + app::res_txt(2030, " 3"));
    // The active log's colour "none" is kept as it came.
    EXPECT_EQ(app::ini_read("Test", "track_defcol"), "255");
}

TEST_F(Tracks, D300PointsPausesDuplicatesAndInvalidPositions) {
    app::state().zeich_einst.track_teilen = true;
    const int32_t t0 = mittag(2);
    std::vector<GarminPacket> trk = {
        d300(2147483647, 0, t0, true),              // no position: its start passes on
        d300(500000000, 100000000, t0, false),      // starts the track
        d300(500001000, 100000000, t0 + 10, true),  // a segment only
        d300(500001000, 100000000, t0 + 10, true),  // the same again: dropped
        d300(500002000, 100000000, t0 + 28809, false), // 28799 s later: no new track
        d300(500003000, 100000000, t0 + 57609, false), // 28800 s later: a new track
    };
    // A receiver with the plain track protocol A300.
    testsupport::GarminModell m = testsupport::etrex_legend();
    m.protokolle = {{'L', 1}, {'A', 10}, {'A', 100}, {'D', 100}, {'A', 300}, {'D', 300}};
    GarminSim sim300(m);
    verbinden(sim300);
    sim300.tracks_setzen(trk);
    waehlen = [](SelTrackListe& l) { l.gewaehlt.assign(l.gewaehlt.size(), true); };
    app::job_starten("T_L");
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 3);
    EXPECT_EQ(pt(0).trk_start, 1);
    EXPECT_EQ(pt(0).seg_start, -1);
    EXPECT_EQ(pt(0).alt, draw::alt_none);
    EXPECT_EQ(pt(1).trk_start, 0);
    EXPECT_EQ(pt(1).seg_start, -1);
    EXPECT_EQ(pt(2).trk_start, 0);
    EXPECT_EQ(pt(3).trk_start, 1);
    EXPECT_EQ(auswahl.Tracklist.size(), 2u);
}

TEST_F(Tracks, DepthTextsAndNoRecords) {
    std::vector<GarminPacket> trk = {kopf("DIVE", 255), d301(500000000, 100000000, mittag(0), 5, f32(12.5f)),
                                     d301(500001000, 100000000, mittag(0) + 1, 5)};
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    app::ini_write("Main", "track_depth", "2");
    sim.tracks_setzen(trk);
    app::job_starten("T_L");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(pt(0).text, "$ " + platform::Format(12.5, "0.00 ") + "m ");
    EXPECT_EQ(pt(1).text, ""); // no depth: the text stays
    link_oeffnen(false);

    // A receiver without tracks: the Records packet is acknowledged, text 2670.
    draw::reset_state();
    // A download drops the undo copy of the track before it.
    draw::trackp_kopie_nehmen();
    EXPECT_TRUE(draw::state().rueckgaengig_an);
    sim.tracks_setzen({});
    app::headless_job_windows().op2_anz.clear();
    app::job_starten("T_L");
    EXPECT_EQ(op2(), app::res_txt(2670, "GPS"));
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_FALSE(draw::state().rueckgaengig_an);
}

// A depth setting that is a word, not a whole number or too large for its key counts as
// absent: no depth text, as with the key missing.
TEST_F(Tracks, ADepthSettingThatIsNoneOrTooLargeIsAsMissing) {
    const std::vector<GarminPacket> trk = {kopf("DIVE", 255), d301(500000000, 100000000, mittag(0), 5, f32(12.5f))};
    const auto laden = [&](const std::optional<std::string>& wert) {
        draw::reset_state();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        app::ini_write("Main", "track_depth", wert);
        sim.tracks_setzen(trk);
        app::job_starten("T_L");
        link_oeffnen(false);
        EXPECT_EQ(draw::state().trackp_max, 0);
        return draw::state().trackp_max == 0 ? pt(0).text : std::string("(no point)");
    };
    const std::string ohne = laden(std::nullopt);
    EXPECT_EQ(ohne.find("$ "), std::string::npos) << ohne;
    EXPECT_EQ(laden("2"), "$ " + platform::Format(12.5, "0.00 ") + "m ");
    for (const char* wert : {"abc", "99999999999999999999", "65538", "2.0", "2e0"}) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(laden(std::string(wert)), ohne);
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Tracks, NoAnswerToTheIdentificationSaysSoAndCountsNothing) {
    // Two points held before the read; the unit on the port stays silent.
    draw::DrawState& d = draw::state();
    d.trackp.assign(2, draw::trackp_rec{});
    d.trackp[0].lat = 500000000;
    d.trackp[0].trk_start = 1;
    d.trackp[1].lat = 500001000;
    d.trackp_max = 1;
    app::ZeichStControls& zs = app::state().zeich_einst.zeich_st;
    zs.zeigen_t.value = 0;
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    f.stumm_ab = 0;
    sim.fehler(f);
    app::job_starten("T_L");
    ASSERT_FALSE(sim.empfangen().empty());
    EXPECT_EQ(sim.empfangen().front().id, 254); // the identification was asked for
    EXPECT_EQ(op2(), app::res_txt(1110));
    EXPECT_TRUE(boxes_->asked.empty());
    ASSERT_EQ(d.trackp_max, 1);
    EXPECT_EQ(d.trackp[1].lat, 500001000);
    // The end of the read runs as after a transfer: the held track is shown. A read that
    // brought no point leaves the tracks unchanged, their changed mark too.
    EXPECT_EQ(zs.zeigen_t.value, 1);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

// A read that brought no new point leaves the title box as it was, also when it is empty and
// the panel holds a track: no receiver answers, or the receiver holds no track.
TEST_F(Tracks, AReadWithoutNewPointsLeavesTheTitleAsItWas) {
    struct Fall {
        const char* was;
        bool stumm;
        const char* titel;
        int text;
    };
    for (const Fall& f : {Fall{"no answer", true, "", 1110}, Fall{"no answer", true, "Morning walk", 1110},
                          Fall{"no track stored", false, "", 2670}}) {
        SCOPED_TRACE(std::string(f.was) + " / title \"" + f.titel + "\"");
        draw::DrawState& d = draw::state();
        d.trackp.assign(2, draw::trackp_rec{});
        d.trackp[0].lat = 500000000;
        d.trackp[0].time = mittag(5);
        d.trackp[0].trk_start = 1;
        d.trackp[1].lat = 500001000;
        d.trackp_max = 1;
        app::ZeichStControls& zs = app::state().zeich_einst.zeich_st;
        zs.track_titel = f.titel;
        app::headless_job_windows().op2_anz.clear();
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        if (f.stumm) {
            GarminSim::Fehler fe;
            fe.stumm_ab = 0;
            sim.fehler(fe);
        } else {
            sim.tracks_setzen({});
        }
        app::job_starten("T_L");
        EXPECT_EQ(op2(), f.text == 2670 ? app::res_txt(2670, "GPS") : app::res_txt(f.text));
        EXPECT_EQ(d.trackp_max, 1);
        EXPECT_EQ(zs.track_titel, f.titel);
        EXPECT_TRUE(zs.track_titel_visible);
    }
}

// The title a download gives an empty title box reads as a title in both languages, "Track"
// and the first point's date; it is no placeholder, so the print heading counts it (it does
// not hold text 1330) and the own track file keeps it. A title in the box stays.
TEST_F(Tracks, ADownloadTitlesAnEmptyBoxAsTheTrackOfItsDate) {
    struct Fall {
        int16_t sprache;
        const char* titel;
        const char* erwartet; // "" : "Track" in the language and the date
    };
    const Fall faelle[] = {{0, "", "Track "}, {1, "", "Track vom "}, {0, "Harz", ""}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.sprache) + " / title \"" + f.titel + "\"");
        app::state().sprache = f.sprache;
        draw::reset_state();
        draw::state().track_namen = {"receiver"};
        draw::state().track_max = 0;
        app::ZeichStControls& zs = app::state().zeich_einst.zeich_st;
        zs.track_titel = f.titel;
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.tracks_setzen({kopf("ACTIVE LOG", 255), d301(500000000, 100000000, mittag(3), 10),
                           d301(500001000, 100000000, mittag(3) + 5, 10)});
        app::job_starten("T_L");
        ASSERT_EQ(draw::state().trackp_max, 1);
        const std::string titel = *f.erwartet ? f.erwartet + platform::short_date_text(app::time_to_local(pt(0).time))
                                              : std::string(f.titel);
        EXPECT_EQ(zs.track_titel, titel);
        EXPECT_EQ(zs.track_titel.find(app::res_txt(1330)), std::string::npos);

        // Saved and read back: the file holds the title.
        const std::string datei = dir_.file("titel" + std::to_string(&f - faelle) + ".t");
        app::state().track_format = "Track";
        app::state().job_datei = datei;
        app::jobs().akt.clear();
        formats::D_T_Schreiben("");
        EXPECT_EQ(app::jobs().akt, "OK");
        zs.track_titel.clear();
        draw::reset_state();
        draw::state().track_namen = {"file"};
        draw::state().track_max = 0;
        app::state().job_datei = datei;
        formats::D_T_Lesen_click(0);
        EXPECT_EQ(zs.track_titel, titel);
    }
    app::state().sprache = 0;
}

// A Garmin unit as a drive, no single current file named: the GPX files on the drive are
// chosen and read, and the status counts the points as every count is shown, with its blank.
TEST_F(Tracks, AMassStorageReadCountsItsPointsWithTheBlankOfEveryCount) {
    app::state().gps_port = 100;
    platform::set_removable_drives(std::vector<std::string>{dir_.path() + "/E"});
    // Today's points: no date question.
    auto zeit = [](int32_t t) {
        return QDateTime::fromSecsSinceEpoch(int64_t{t} + 631065600, QTimeZone::utc()).toString(Qt::ISODate).toStdString();
    };
    dir_.write("E/track.gpx",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"unit\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>T</name><trkseg>\n"
               "<trkpt lat=\"47.1\" lon=\"8.5\"><ele>400</ele><time>" + zeit(mittag(0)) + "</time></trkpt>\n"
               "<trkpt lat=\"47.2\" lon=\"8.5\"><ele>410</ele><time>" + zeit(mittag(0) + 5) + "</time></trkpt>\n"
               "</trkseg></trk>\n</gpx>\n");
    app::job_starten("T_L");
    EXPECT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(op2(), "Read: 2 track points");
}

TEST_F(Tracks, AbortKeepsThePointsAndSaysSo) {
    std::vector<GarminPacket> trk = {kopf("ACTIVE LOG", 1)};
    for (int i = 0; i < 2000; ++i) trk.push_back(d301(500000000 + i, 100000000, mittag(0) - 3000 + i, 1));
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.tracks_setzen(trk);
    QTimer klick;
    QObject::connect(&klick, &QTimer::timeout, [&] {
        if (sim.empfangen().size() >= 300) app::jobs().job_abbruch = 1;
    });
    klick.start(1);
    boxes_->answer(platform::vbOK);
    app::job_starten("T_L");
    EXPECT_EQ(op2(), app::res_txt(2730));
    EXPECT_GT(draw::state().trackp_max, 100);
    EXPECT_LT(draw::state().trackp_max, 1999);
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(10060, draw::state().trackp_max + 1));
    // The abort stops the receiver with Command_Data Abort_Transfer.
    EXPECT_EQ(sim.empfangen().back(), (GarminPacket{10, std::string(2, '\0')}));
    EXPECT_EQ(sim.abbrueche(), 1);
}

// A trackdate_nokorr that is a word or beyond any number counts as absent: the dates are
// checked as with the key missing (a point with a negative time is asked about).
TEST_F(Tracks, ANoCorrectionSettingThatIsNoneOrTooLargeIsAsMissing) {
    const std::pair<std::optional<std::string>, size_t> faelle[] = {
        {std::nullopt, 1}, {"abc", 1}, {"1e999", 1}, {"1", 0}, {"99999999999999999999", 0}};
    for (const auto& [wert, fragen] : faelle) {
        SCOPED_TRACE(wert.value_or("(missing)"));
        app::ini_write("Main", "trackdate_nokorr", wert);
        draw::reset_state();
        draw::DrawState& d = draw::state();
        draw::trackp_rec p;
        p.time = -5;
        p.lat = 500000000;
        p.trk_start = 1;
        d.trackp = {p};
        d.trackp_max = 0;
        boxes_->asked.clear();
        boxes_->input_answers.clear();
        boxes_->answer_input(""); // the question, when asked, is declined
        trk_nachbearbeiten(-1, 1, false);
        EXPECT_EQ(boxes_->asked.size(), fragen);
        EXPECT_EQ(pt(0).time, 0);
    }
    boxes_->input_answers.clear();
}

TEST_F(Tracks, DateCorrectionRules) {
    const int32_t t0 = mittag(800);
    auto lauf = [&](const std::vector<int32_t>& zeiten) {
        draw::reset_state();
        draw::DrawState& d = draw::state();
        for (int32_t z : zeiten) {
            draw::trackp_rec p;
            p.time = z;
            p.lat = 500000000;
            d.trackp.push_back(p);
        }
        d.trackp_max = static_cast<int32_t>(zeiten.size()) - 1;
        d.trackp[0].trk_start = 1;
        trk_nachbearbeiten(-1, 1, false);
    };
    // Switched off: negative times become 0, old ones stay.
    app::ini_write("Main", "trackdate_nokorr", "1");
    lauf({-5, t0});
    EXPECT_EQ(pt(0).time, 0);
    EXPECT_EQ(pt(1).time, t0);
    app::ini_write("Main", "trackdate_nokorr", "0");

    // A date one day later moves every point by a day; a point 400 days after its
    // predecessor asks again, proposing the previous answer (a day on, since the earlier
    // point's time of day is later).
    const std::string tag1 = app::time_text(t0 + 86400, 4);
    boxes_->answer_input(tag1);
    boxes_->answer_input(""); // the second question is declined: no more times
    lauf({t0, t0 + 60, t0 + 400 * 86400 - 3600, t0 + 400 * 86400, -7});
    ASSERT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(pt(0).time, t0 + 86400);
    EXPECT_EQ(pt(1).time, t0 + 60 + 86400);
    EXPECT_EQ(boxes_->asked[1].default_text, app::time_text(t0 + 2 * 86400, 4));
    EXPECT_EQ(pt(2).time, 0);
    EXPECT_EQ(pt(3).time, t0 + 400 * 86400);
    EXPECT_EQ(pt(4).time, 0);

    // An answer that is no date asks again.
    boxes_->asked.clear();
    boxes_->answer_input("no date");
    boxes_->answer_input(app::time_text(t0, 4));
    lauf({t0});
    EXPECT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(pt(0).time, t0);
}

// A unit that breaks off sending its log after 15 of 40 points: the 15 stay, and the status
// says why and how many, in the chosen language (one point said as one); the next read of
// the unit brings its whole log.
TEST_F(Tracks, ALogCutOffKeepsWhatCameAndSaysHowMany) {
    struct Fall {
        int16_t sprache;
        int punkte;
        const char* grund;
        const char* zweite;
    };
    const Fall faelle[] = {
        {0, 15, "The receiver stopped answering.", "The track is incomplete: the 15 points received up to then are kept."},
        {1, 15, "Der Empf\xE4nger antwortet nicht mehr.",
         "Der Track ist unvollst\xE4ndig: die 15 bis dahin empfangenen Punkte bleiben erhalten."},
        {0, 1, "The receiver stopped answering.", "The track is incomplete: the one point received up to then is kept."},
        {1, 1, "Der Empf\xE4nger antwortet nicht mehr.",
         "Der Track ist unvollst\xE4ndig: der eine bis dahin empfangene Punkt bleibt erhalten."},
    };
    std::vector<GarminPacket> trk = {kopf("ACTIVE LOG", 255)};
    for (int i = 0; i < 40; ++i) trk.push_back(d301(500000000 + i * 1000, 100000000, mittag(0) - 400 + i * 5, 10));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.sprache) + " / " + std::to_string(f.punkte));
        app::state().sprache = f.sprache;
        draw::reset_state();
        draw::state().track_namen = {"receiver"};
        draw::state().track_max = 0;
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.tracks_setzen(trk);
        GarminSim::Fehler fe;
        fe.abbruch_nach = 1 + f.punkte; // the header and the points
        sim.fehler(fe);
        boxes_->answer(platform::vbNo); // do not ask the receiver again
        app::job_starten("T_L");
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1530, "GPS"));
        boxes_->asked.clear();
        ASSERT_EQ(draw::state().trackp_max, f.punkte - 1);
        for (int i = 0; i < f.punkte; ++i) EXPECT_EQ(pt(i).lat, 500000000 + i * 1000) << i;
        const app::HeadlessJobWindows& w = app::headless_job_windows();
        EXPECT_EQ(w.op2_anz, f.grund);
        EXPECT_EQ(w.op2_anz2, f.zweite);
        EXPECT_GT(w.op2_faktor, 1.0f); // room for the second line

        // The next command: the unit answers and sends its whole log (into an empty track,
        // as the panel's read without appending).
        draw::reset_state();
        draw::state().track_namen = {"receiver"};
        draw::state().track_max = 0;
        app::job_starten("T_L");
        EXPECT_TRUE(boxes_->asked.empty());
        EXPECT_EQ(draw::state().trackp_max, 39);
        EXPECT_EQ(w.op2_anz, app::res_txt(2410, " 40"));
        EXPECT_EQ(w.op2_anz2, "");
        EXPECT_TRUE(sim.abschluss_quittiert(2));
        link_oeffnen(false);
    }
    app::state().sprache = 0;
}

// While the points come, the status counts them, the one just received included: 1 for the
// first and 40 after the last of 40 (the count the unit announces holds its header as well).
TEST_F(Tracks, TheStatusCountsThePointsAsTheyCome) {
    std::vector<GarminPacket> trk = {kopf("ACTIVE LOG", 255)};
    for (int i = 0; i < 40; ++i) trk.push_back(d301(500000000 + i * 1000, 100000000, mittag(0) - 400 + i * 5, 10));
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.tracks_setzen(trk);
    AnzeigeVerlauf w;
    app::job_starten("T_L");
    ASSERT_EQ(draw::state().trackp_max, 39);
    EXPECT_EQ(w.mit_text(2660, "eTrex Legend "), empfang_zaehlt(2660, "eTrex Legend ", "Track", 40));
}
