// The live position on the panel: the question before recording while tracks are held, the
// interval chosen during a run, the stale text, keeping the position in view, and a
// recorded track saved as .t and GPX.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>

#include <deque>
#include <memory>

#include "app/file_dialog.h"
#include "formats/gpsbabel_fixture.h"
#include "formats/track_jobs.h"
#include "live_fixture.h"
#include "draw/track_loeschen.h"
#include "platform/files.h"
#include "ui/base/translation.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_live.h"
#include "ui/main/op.h"
#include "ui/panel/zeich_st_tracks.h"

namespace {

using livetest::LiveTest;
using livetest::rad;
using livetest::semi;
using livetest::t0;
using livetest::Zeitraffer;
using testsupport::GarminSim;

class LivePanel : public LiveTest {
protected:
    void SetUp() override {
        LiveTest::SetUp();
        app::state().gps_pos_protokoll = 0;
    }
    // Two held tracks of three points each.
    void tracks_halten(bool geaendert) {
        draw::DrawState& d = draw::state();
        d.trackp.assign(6, draw::trackp_rec{});
        for (int i = 0; i < 6; ++i) {
            d.trackp[static_cast<size_t>(i)].lat = semi(48) + 1000 * i;
            d.trackp[static_cast<size_t>(i)].trk_no = i / 3;
        }
        d.trackp[0].trk_start = 1;
        d.trackp[3].trk_start = 1;
        d.trackp_max = 5;
        d.track_namen = {"A", "B"};
        d.track_max = 1;
        model::save_state().track_geaendert = geaendert;
    }
    // Starts and stops a run at once (no receiver: every cycle is without data).
    void kurz_laufen() {
        app::state().gps_port = 0;
        Zeitraffer zeit;
        laufen(zeit, [] { return true; });
    }
    draw::DrawState& d() { return draw::state(); }
};

// A job (by default the receiver read's) replaced for the time of the test.
class JobScopeT {
public:
    explicit JobScopeT(app::JobFn fn, std::string name = "T_L")
        : name_(std::move(name)), vorher_(app::register_job(name_, std::move(fn))) {}
    ~JobScopeT() { app::register_job(name_, std::move(vorher_)); }

private:
    std::string name_;
    app::JobFn vorher_;
};

TEST_F(LivePanel, TheQuestionBeforeRecordingWhileTracksAreHeld) {
    const std::string frage = app::res_txt(1290, app::res_txt(9291, "GPS"));
    const std::string speichern = app::res_txt(1060, app::res_txt(8276)); // a list without a file
    const std::string name = "(" + app::res_txt(5690) + ")";
    struct Fall {
        const char* was;
        bool geaendert;
        std::vector<int> antworten;
        std::vector<std::string> fragen;
        bool laeuft;                       // the run started
        std::vector<std::string> namen;    // the track names afterwards
        int32_t punkte;                    // trackp_max afterwards
    };
    const std::vector<Fall> faelle = {
        {"yes appends", false, {platform::vbYes}, {frage}, true, {"A", "B", name}, 5},
        {"no replaces", false, {platform::vbNo}, {frage}, true, {name}, -1},
        {"cancel ends the command", false, {platform::vbCancel}, {frage}, false, {"A", "B"}, 5},
        {"no with changed tracks asks to save; no discards", true, {platform::vbNo, platform::vbNo},
         {frage, speichern}, true, {name}, -1},
        {"closing the save question keeps them", true, {platform::vbNo, platform::vbCancel}, {frage, speichern},
         false, {"A", "B"}, 5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        tracks_halten(f.geaendert);
        boxes->asked.clear();
        for (int a : f.antworten) boxes->answer(a);
        intervall(1);
        bool gelaufen = false;
        app::state().gps_port = 0;
        Zeitraffer zeit;
        laufen(zeit, [&] {
            gelaufen = app::state().zeich_einst.akt_pos_aktiv;
            return true;
        });
        EXPECT_EQ(meldungen(), f.fragen);
        EXPECT_EQ(gelaufen, f.laeuft);
        EXPECT_EQ(d().track_namen, f.namen);
        EXPECT_EQ(d().trackp_max, f.punkte);
        EXPECT_FALSE(panel().akt_pos->isChecked());
        if (!f.laeuft) EXPECT_EQ(model::save_state().track_geaendert, f.geaendert);
        // The question: Yes, No and Cancel with No as the default.
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked[0].flags & 0xF, platform::vbYesNoCancel);
        EXPECT_TRUE(boxes->asked[0].flags & platform::vbDefaultButton2);
        EXPECT_EQ(boxes->asked[0].title, app::res_txt(3430));
        intervall(0);
    }
}

TEST_F(LivePanel, WithoutAnIntervalNothingIsAskedAndNoNameAdded) {
    tracks_halten(true);
    intervall(0);
    kurz_laufen();
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(d().track_max, 1);
    // No receiver: the cycle without data.
    EXPECT_EQ(pos_text(), app::res_txt(6280, "Garmin"));
    EXPECT_EQ(d().zeichnung.akt_pos_alt, -1);
}

TEST_F(LivePanel, AnIntervalChosenDuringTheRunAsksOnlyWhenTracksAreHeld) {
    tracks_halten(false);
    intervall(0);
    boxes->answer(platform::vbNo);
    app::state().gps_port = 0;
    Zeitraffer zeit;
    bool gewaehlt = false;
    laufen(zeit, [&] {
        if (!gewaehlt) {
            gewaehlt = true;
            intervall(3);  // 10 s
            return false;
        }
        return true;
    });
    EXPECT_EQ(panel().rec_sek, 10);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1290, app::res_txt(9291, "GPS"))});
    EXPECT_EQ(boxes->asked[0].flags & 0xF, platform::vbYesNoCancel);
    EXPECT_EQ(d().track_namen, std::vector<std::string>{"(" + app::res_txt(5690) + ")"});
    EXPECT_EQ(d().trackp_max, -1);
    // Recording was on at the end: the tracks box shows whether points exist.
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_t.value, 0);
}

TEST_F(LivePanel, TheRecordingQuestionNamesTheReceiversTrackAtItsThreePlaces) {
    struct Sprache {
        int16_t nummer;
        const char* frage;
    };
    for (const Sprache s : {Sprache{0, "Append the track of GPS to the list? (No: the list is replaced)"},
                            Sprache{1, "Den Track von GPS an die Liste anh\xE4ngen? (Nein: die Liste wird ersetzt)"}}) {
        SCOPED_TRACE(s.nummer);
        app::state().sprache = s.nummer;
        testsupport::load_shipped_texts();
        tracks_halten(false);
        boxes->asked.clear();
        // The live start with an interval chosen: cancelled.
        boxes->answer(platform::vbCancel);
        intervall(1);
        kurz_laufen();
        // An interval chosen during a run: cancelled, the run goes on without recording.
        intervall(0);
        boxes->answer(platform::vbCancel);
        Zeitraffer zeit;
        bool gewaehlt = false;
        laufen(zeit, [&] {
            if (gewaehlt) return true;
            gewaehlt = true;
            intervall(3);
            return false;
        });
        EXPECT_EQ(panel().rec_sek, 0);
        // The receiver's track read: cancelled.
        boxes->answer(platform::vbCancel);
        ui::Track_Garmin_lesen_Click();
        EXPECT_EQ(meldungen(), std::vector<std::string>(3, s.frage));
        EXPECT_EQ(d().trackp_max, 5);
    }
    app::state().sprache = 0;
    testsupport::load_shipped_texts();
}

TEST_F(LivePanel, TheEndClosesTheEditTrackPanelByItsOwnStep) {
    ui::track_edit_installieren();
    tracks_halten(false);
    // A marked range, and hand drawing ticked during the run (keeping the loaded tracks).
    app::state().mark_von = 1;
    app::state().mark_bis = 4;
    intervall(0);
    app::state().gps_port = 0;
    boxes->answer(platform::vbNo);
    Zeitraffer zeit;
    bool gezeichnet = false;
    bool offen = false;
    laufen(zeit, [&] {
        if (gezeichnet) return true;
        gezeichnet = true;
        offen = !panel().zeich_pu->isHidden() && app::state().zeich_einst.track_edit_aktiv;
        panel().handz->setCheckState(Qt::Checked);
        return false;
    });
    EXPECT_TRUE(offen);
    EXPECT_EQ(meldungen().size(), 1u);
    const app::AppState& a = app::state();
    EXPECT_TRUE(panel().zeich_pu->isHidden());
    EXPECT_FALSE(a.zeich_einst.track_edit_aktiv);
    // Hand drawing ends: the box and the menu's mark with it.
    EXPECT_EQ(a.zeich_einst.zeich_st.handz.value, 0);
    EXPECT_EQ(panel().handz->checkState(), Qt::Unchecked);
    EXPECT_FALSE(panel().m_hand->isChecked());
    EXPECT_TRUE(panel().auto_pan->isHidden());
    EXPECT_FALSE(panel().auto_pan->isChecked());
    // The range is parked, and its display removed.
    EXPECT_LE(a.mark_bis, 0);
    ASSERT_FALSE(bereiche.empty());
    EXPECT_EQ(app::zbe_parameter(bereiche.back()).modus, 1);
    draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
}

TEST_F(LivePanel, ATrimThatAReceiverReadOpenedDuringTheRunStaysOpenAtTheEnd) {
    ui::track_edit_installieren();
    tracks_leeren();
    // The receiver's track: ten points, the last five on one place, which the trim finds.
    JobScopeT t_l([](const std::string&) {
        app::erster_datensatz();
        draw::DrawState& dd = draw::state();
        dd.trackp.assign(10, draw::trackp_rec{});
        for (int i = 0; i < 10; ++i) {
            draw::trackp_rec& p = dd.trackp[static_cast<size_t>(i)];
            p.lat = semi(48.1) + 3000 * std::min(i, 5);
            p.lon = semi(11.5);
            p.time = t0 + 10 * i;
            p.trk_no = 0;
        }
        dd.trackp[0].trk_start = 1;
        dd.trackp[0].seg_start = -1;
        dd.trackp_max = 9;
    });
    app::state().zeich_einst.trim_beim_lesen = 2;
    intervall(0);
    app::state().gps_port = 0;
    Zeitraffer zeit;
    bool gelesen = false;
    laufen(zeit, [&] {
        if (gelesen) return true;
        gelesen = true;
        panel().Track_Garmin_lesen->trigger();
        return false;
    });
    ASSERT_TRUE(gelesen);
    EXPECT_FALSE(app::state().zeich_einst.akt_pos_aktiv);
    // The trim waits for the user's answer inside the open Edit Track panel.
    EXPECT_TRUE(app::state().zeich_einst.trim_aktiv);
    EXPECT_TRUE(app::state().zeich_einst.track_edit_aktiv);
    EXPECT_FALSE(panel().zeich_pu->isHidden());
    EXPECT_FALSE(panel().TrimT->isHidden());
    draw::track_loeschen_nachbarn() = draw::TrackLoeschenNachbarn{};
}

TEST_F(LivePanel, TheIntervalList) {
    struct Fall {
        int index;
        int16_t sek;
    };
    for (const Fall f : {Fall{0, 0}, Fall{1, 2}, Fall{4, 30}, Fall{5, 60}, Fall{9, 1800}, Fall{10, 3600}}) {
        intervall(f.index);
        EXPECT_EQ(panel().rec_sek, f.sek) << f.index;
    }
}

// A change of language writes the list's first entry in the new language; the entry chosen
// stays chosen with its interval.
TEST_F(LivePanel, AfterAChangeOfLanguageTheIntervalListSpeaksIt) {
    // Both languages are read from the language file in the current folder.
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", dir.file("pelmoro.res"), true);
    testsupport::CurrentFolderScope hier(dir.path());
    intervall(3);
    app::state().sprache = 1;
    ui::forms_sprache();
    EXPECT_EQ(platform::from_qstring(panel().rec_interv->itemText(0)), "keine Aufzeichnung");
    EXPECT_EQ(panel().rec_interv->currentIndex(), 3);
    EXPECT_EQ(panel().rec_sek, 10);
    intervall(0);
    EXPECT_EQ(panel().rec_sek, 0);
    app::state().sprache = 0;
    ui::forms_sprache();
    EXPECT_EQ(platform::from_qstring(panel().rec_interv->itemText(0)), app::res_txt(6330));
}

TEST_F(LivePanel, AnUnchangedPositionIsShownStaleAndNotRecorded) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.position_setzen(rad(48.1), rad(11.5));
    intervall(1);
    Zeitraffer zeit;
    std::vector<std::string> texte;
    laufen(zeit, [&] { return zeit.vergangen() > 5; }, 60, [&] {
        sim.uhr_setzen(t0 + static_cast<int32_t>(zeit.vergangen()));
        const std::string t = pos_text();
        if (!t.empty() && (texte.empty() || texte.back() != t)) texte.push_back(t);
    });
    // The first fix is shown and recorded; the second, unchanged, is stale at once.
    ASSERT_GE(texte.size(), 2u);
    EXPECT_EQ(d().trackp_max, 0);
    const std::string& letzt = texte.back();
    std::string zone, x, y;
    geo::pos_text(geo::pos_rec{d().trackp[0].lat, d().trackp[0].lon}, zone, x, y, 0, -1);
    EXPECT_EQ(letzt, app::res_txt(6270, y + "  " + x));
}

TEST_F(LivePanel, ThePositionIsKeptInViewFromTheStartOnlyOutsideTheMiddleHalf) {
    struct Fall {
        const char* was;
        float x_anteil;  // where the fix lies, as a part of the drawing's width
        bool abgewaehlt; // the user unticks "Follow track point" during the run
        bool verschoben;
    };
    for (const Fall f : {Fall{"in the middle", 0.5f, false, false},
                         Fall{"just inside the quarter line", 0.2505f, false, false},
                         Fall{"just outside", 0.2495f, false, true}, Fall{"beyond the right quarter", 0.8f, false, true},
                         Fall{"beyond the right quarter, not followed", 0.8f, true, false}}) {
        SCOPED_TRACE(f.was);
        box(47.6, 10.5, 48.6, 12.5);
        const geo::pos_rec min_vorher = geo::state().box_min;
        // The position drawn at that place of the middle row.
        const draw::Zeichnung& zn = d().zeichnung;
        geo::pos_rec p;
        draw::xy_to_wgs(f.x_anteil * zn.feld_breite, zn.feld_hoehe / 2, p, 0);
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        sim.position_setzen(p.lat * M_PI / 2147483648.0, p.lon * M_PI / 2147483648.0);
        sim.uhr_setzen(t0);
        Zeitraffer zeit;
        bool gefolgt = false;
        laufen(zeit, [&] { return d().zeichnung.akt_pos_x != -100 || zeit.vergangen() > 10; }, 30, [&] {
            gefolgt = panel().auto_pan->isChecked() && !panel().auto_pan->isHidden();
            if (f.abgewaehlt) panel().auto_pan->setChecked(false);
        });
        // The start ticks the box, shown on the panel.
        EXPECT_EQ(gefolgt, !f.abgewaehlt);
        const bool anders = geo::state().box_min.lon != min_vorher.lon;
        EXPECT_EQ(anders, f.verschoben);
        EXPECT_EQ(durchgaenge > 0, f.verschoben);
        durchgaenge = 0;
        if (f.verschoben) {
            // Centred on the fix with the span kept.
            EXPECT_NEAR((geo::state().box_min.lon + geo::state().box_max.lon) / 2.0, p.lon, 40);
            EXPECT_TRUE(app::state().zeich_einst.zeich_st.Massstab_akt[2]);
        }
    }
}

TEST_F(LivePanel, ARecordedTrackSavesAsOwnFileAndGpx) {
    // NMEA at 4800 baud from a receiver that stands still for its first seconds: the fix
    // due 2 s after the first is stale, so that point is skipped and the next one starts a
    // segment; then it moves.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.position_setzen(rad(48.1), rad(11.5));
    sim.uhr_setzen(t0);
    GarminSim::Nmea n;
    n.ost_rad_pro_s = 0;
    sim.nmea(n);
    app::state().gps_pos_protokoll = 1;
    intervall(1);
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return d().trackp_max >= 4; }, 60, [&] {
        while (zeit.vergangen() >= gesendet + 0.5) {
            if (++gesendet == 5) {
                n.ost_rad_pro_s = 2e-6;
                sim.nmea(n);
            }
            sim.nmea_sekunde();
        }
    });
    ASSERT_GE(d().trackp_max, 3);
    int segmente = 0;
    for (int i = 1; i <= d().trackp_max; ++i) segmente += d().trackp[static_cast<size_t>(i)].seg_start != 0;
    EXPECT_EQ(segmente, 1);
    EXPECT_EQ(d().track_namen, std::vector<std::string>{"(" + app::res_txt(5690) + ")"});
    const std::vector<draw::trackp_rec> aufgezeichnet(d().trackp.begin(), d().trackp.begin() + d().trackp_max + 1);

    // The own track file, read back.
    app::AppState& a = app::state();
    a.job_datei = dir.file("live.t");
    a.track_format = "Track";
    formats::D_T_Schreiben("");
    tracks_leeren();
    a.job_datei = dir.file("live.t");
    a.track_format = "Track";
    formats::D_T_Lesen_click(0);
    ASSERT_EQ(d().trackp_max + 1, static_cast<int32_t>(aufgezeichnet.size()));
    for (size_t i = 0; i < aufgezeichnet.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d().trackp[i].lat, aufgezeichnet[i].lat);
        EXPECT_EQ(d().trackp[i].lon, aufgezeichnet[i].lon);
        EXPECT_EQ(d().trackp[i].time, aufgezeichnet[i].time);
        EXPECT_EQ(d().trackp[i].seg_start != 0, aufgezeichnet[i].seg_start != 0);
    }

    // GPX, read by GPSBabel: one track of two segments with the points and times.
    a.job_datei = dir.file("live.gpx");
    a.track_format = "GPS";
    formats::D_T_Schreiben("");
    // A receiver's position carries no heart rate.
    EXPECT_EQ(dir.read("live.gpx").find("<gpxtpx:TrackPointExtension>"), std::string::npos);
    PELMORO_NEEDS_GPSBABEL();
    ASSERT_TRUE(gpsbabeltest::konvertieren("gpx", dir.file("live.gpx"), "unicsv,utc=0", dir.file("live.csv"), "-t"));
    QFile csv(QString::fromStdString(dir.file("live.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringList zeilen = QTextStream(&csv).readAll().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), static_cast<int>(aufgezeichnet.size()) + 1);
    const QStringList kopf = zeilen[0].split(',');
    const int lat = static_cast<int>(kopf.indexOf("Latitude")), lon = static_cast<int>(kopf.indexOf("Longitude"));
    ASSERT_GE(lat, 0);
    ASSERT_GE(lon, 0);
    for (size_t i = 0; i < aufgezeichnet.size(); ++i) {
        const QStringList f = zeilen[static_cast<int>(i) + 1].split(',');
        EXPECT_NEAR(f[lat].toDouble(), aufgezeichnet[i].lat * 180.0 / 2147483648.0, 1e-6) << i;
        EXPECT_NEAR(f[lon].toDouble(), aufgezeichnet[i].lon * 180.0 / 2147483648.0, 1e-6) << i;
    }
}

// The file dialog answered from a list of paths (none left: cancelled); the modes shown are noted.
class Dateiwahl : public app::SelfilImpl {
public:
    std::deque<std::string> pfade;
    std::vector<std::string> modi;
    std::string show(const app::SelfilAuftrag& a) override {
        modi.push_back(a.akt);
        app::state().selfil.filform = "PELmoro Track *.t";
        app::state().job_datei = pfade.empty() ? std::string() : pfade.front();
        if (!pfade.empty()) pfade.pop_front();
        return a.akt;
    }
};

TEST_F(LivePanel, ARecordingThatReplacesAnOpenedFileIsSavedUnderANewName) {
    // hike.t is open in the panel; a recording replaces its track ("No"). Afterwards the panel
    // names no file, and Save asks for a name instead of writing the live points over hike.t.
    ui::JobWindowsScope fenster; // the open and save commands run their jobs
    // The view follows the position; without a drawing window its passes are only counted.
    int durchgaenge = 0;
    JobScopeT zei([&](const std::string&) { ++durchgaenge; }, "ZEI");
    auto wahl = std::make_unique<Dateiwahl>();
    Dateiwahl& dateiwahl = *wahl;
    auto vorher = app::set_selfil_impl(std::move(wahl));
    tracks_halten(false);
    app::AppState& a = app::state();
    const std::string hike = dir.file("hike.t");
    a.zeich_einst.zeich_st.track_titel = "Hike";
    a.job_datei = hike;
    a.track_format = "Track";
    formats::D_T_Schreiben("");
    tracks_leeren();
    std::string inhalt;
    ASSERT_TRUE(platform::read_file(hike, inhalt));
    ui::track_edit_installieren();
    dateiwahl.pfade.push_back(hike);
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(a.track_datei, hike);
    ASSERT_EQ(platform::from_qstring(panel().filnam->text()), app::res_txt(1820, "hike.t"));
    ASSERT_EQ(platform::from_qstring(panel().track_titel->text()), "Hike");

    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.position_setzen(rad(48.1), rad(11.5));
    sim.uhr_setzen(t0);
    GarminSim::Nmea n;
    n.ost_rad_pro_s = 2e-6;
    sim.nmea(n);
    a.gps_pos_protokoll = 1;
    intervall(1);
    boxes->asked.clear();
    boxes->answer(platform::vbNo); // the recording replaces the list
    Zeitraffer zeit;
    int gesendet = 0;
    laufen(zeit, [&] { return d().trackp_max >= 2; }, 60, [&] {
        while (zeit.vergangen() >= gesendet + 0.5) {
            ++gesendet;
            sim.nmea_sekunde();
        }
    });
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1290, app::res_txt(9291, "GPS"))});
    ASSERT_GE(d().trackp_max, 2);
    EXPECT_EQ(d().track_namen, std::vector<std::string>{"(" + app::res_txt(5690) + ")"});
    EXPECT_EQ(a.track_datei, "");
    EXPECT_EQ(platform::from_qstring(panel().filnam->text()), app::res_txt(3730));
    EXPECT_EQ(platform::from_qstring(panel().track_titel->text()), "");
    EXPECT_TRUE(model::save_state().track_geaendert);

    panel().Track_Datei_speich[0]->trigger();
    EXPECT_EQ(dateiwahl.modi, (std::vector<std::string>{"T_O", "T_C"}));
    std::string jetzt;
    ASSERT_TRUE(platform::read_file(hike, jetzt));
    EXPECT_EQ(jetzt, inhalt);
    // Before another file opens, the save question names no file either.
    boxes->asked.clear();
    boxes->answer(platform::vbCancel);
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1060, app::res_txt(8276))});
    intervall(0);
    app::set_selfil_impl(std::move(vorher));
}

TEST_F(LivePanel, TheMarkerAndItsArrowOnTheDrawingWindow) {
    draw::Zeichnung& zn = d().zeichnung;
    app::state().zeich_einst.akt_pos_aktiv = true;
    zn.akt_pos_x = 100;
    zn.akt_pos_y = 80;
    zn.akt_pos_kurs = static_cast<float>(M_PI / 2);
    struct Fall {
        int16_t phase;
        float weg;
        bool pfeil;
    };
    for (const Fall f : {Fall{2, 20, true}, Fall{1, 20, false}, Fall{2, 2, false}, Fall{2, 2 * 197.4f, false},
                         Fall{2, 2 * 197.4f - 1, true}}) {
        zn.blink_phase = f.phase;
        zn.akt_pos_weg = f.weg;
        EXPECT_EQ(ui::live_pfeil_sichtbar(), f.pfeil) << f.phase << " " << f.weg;
    }
    // East: the shaft runs to the right, the head strokes back from its end.
    zn.blink_phase = 2;
    zn.akt_pos_weg = 20;
    const auto linien = ui::live_pfeil();
    EXPECT_NEAR(linien[0].second.x() - linien[0].first.x(), 20, 1e-3);
    EXPECT_NEAR(linien[0].second.y() - linien[0].first.y(), 0, 1e-3);
    for (int k : {1, 2}) {
        EXPECT_NEAR((linien[static_cast<size_t>(k)].second - linien[static_cast<size_t>(k)].first).manhattanLength(),
                    5 * (std::fabs(std::sin(2.62)) + std::fabs(std::cos(2.62))), 1e-3);
        EXPECT_LT(linien[static_cast<size_t>(k)].second.x(), linien[0].second.x());
    }
    app::state().zeich_einst.akt_pos_aktiv = false;
    EXPECT_FALSE(ui::live_pfeil_sichtbar());
}

}  // namespace
