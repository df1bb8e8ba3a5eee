// Tracks opened and saved from the main window through the track panel and the operations
// window: a handed-over track file, the panel's open and save commands, and a stop by the
// operations window's button while a file is read or written.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/file_dialog.h"
#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/route_track.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "gps/link.h"
#include "gps/magellan.h"
#include "gps/rte_transfer.h"
#include "gps/selmagfile.h"
#include "gps/trk_transfer.h"
#include "gps/wpt_transfer.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/empfaenger_wahl.h"
#include "support/garmin_sim.h"
#include "support/language_texts.h"
#include "support/magellan_sim.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "app/ini.h"
#include "ui/main/form1_files.h"
#include "ui/main/op.h"
#include "ui/main/op2.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/panel/zeich_st_trim.h"
#include "ui/drawing/zeich.h"

namespace {

// Scripted answers take the user's place: a test queues file names in selfil_->answers and replies
// in boxes_, triggers a command, then compares the global state, the window texts and the recorded
// messages. Answers have to be queued before the trigger, because the dialogs run inside that
// call. The state of app, geo, model, formats and draw is shared by the whole process, so the
// fixture resets it around each test. Track files come from the program's own writer, which goes
// through the same state and is followed by a reset. Where a test puts its own lambda in place of
// a job, it takes the lambda out again before its captured locals go.
constexpr const char* typ_t = "PELmoro Track *.t";

// The file dialog as the user answers it; a handed-over file is confirmed as preset.
class ScriptedSelfil : public app::SelfilImpl {
public:
    // One reply of the user. The path goes to job_datei as it stands; letters replace the returned
    // command letters, and when they are empty the command that was asked for is returned
    // unchanged.
    struct Answer {
        std::string path;
        std::string letters;
    };
    // Used up from the front, one per dialog, so the order of push_back has to follow the order in
    // which the commands open their dialogs.
    std::deque<Answer> answers;
    // Each call is noted here, also a quick one, so a test can tell from the list which dialogs
    // came and that none came at all.
    std::vector<std::string> modes;

    std::string show(const app::SelfilAuftrag& a) override {
        modes.push_back(a.akt);
        // The first letter of the command picks the format that counts: "T_O" looks at the track
        // format, "W_O" at the waypoint format.
        const std::string& fmt = a.akt[0] == 'T' ? app::state().track_format : model::state().wayp_format;
        app::state().selfil.filform = fmt == "GPS" ? "IMPORT GPS eXchange format *.gpx" : typ_t;
        // With nothing queued, a quick call leaves the preset job_datei alone, which confirms it.
        // A call that is not quick fails the test and empties job_datei, so the command does not
        // go on with a file name left from an earlier step.
        if (answers.empty()) {
            if (!a.quick) {
                ADD_FAILURE() << "file dialog shown unexpectedly: " << a.akt;
                app::state().job_datei.clear();
            }
            return a.akt;
        }
        // A queued answer is taken for a quick call too, so a test of a handed-over file has to
        // leave the queue empty if the preset name is to be kept.
        const Answer r = answers.front();
        answers.pop_front();
        app::state().job_datei = r.path;
        return r.letters.empty() ? a.akt : r.letters;
    }
};

// Fixture that gives each test fresh global state, an own folder and live windows. The tests work
// on the same global objects as the commands, so a reference such as draw::state() shows later
// changes, while a comparison with the past needs a copy.
class TrackJobsTest : public ::testing::Test {
protected:
    // The states are reset and filled first and the windows are built last, so the windows start
    // from this test's state and not from what an earlier test left.
    void SetUp() override {
        app::reset_state();
        // The expected messages are built with res_txt from these same texts, so most checks do
        // not depend on the wording.
        testsupport::load_shipped_texts();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        model::reset_save_state();
        formats::reset_state();
        draw::reset_state();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        ui::reset_form1_befehle();
        geo::posform_builtin_fill();
        // A failing ASSERT in SetUp makes Google Test skip the test body, so no test runs without
        // the datum table.
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        app::state().ini_datei = dir_.file("pelmoro.ini");
        auto impl = std::make_unique<ScriptedSelfil>();
        // The raw pointer has to be taken before the move, since the unique_ptr is empty
        // afterwards. From then on the app side owns the dialog and the tests only reach into it.
        selfil_ = impl.get();
        previous_selfil_ = app::set_selfil_impl(std::move(impl));
        windows_ = std::make_unique<ui::JobWindowsScope>();
        panel_ = std::make_unique<ui::ZeichStScope>();
        boxes_->on_unexpected = nullptr; // messages are recorded and checked
    }
    void TearDown() override {
        // Taken down in reverse: the panel and the windows go while the state they work on is
        // still in place, then the dialog is put back, and the states are reset last.
        panel_.reset();
        windows_.reset();
        app::set_selfil_impl(std::move(previous_selfil_));
        ui::reset_form1_befehle();
        draw::track_nachbarn() = draw::TrackNachbarn{};
        draw::reset_state();
        formats::reset_state();
        model::reset_save_state();
        model::reset_state();
        geo::reset_state();
        app::reset_jobs();
        app::reset_state();
    }

    // A track file of n points written by the program, and an empty track list afterwards.
    std::string track_datei(const std::string& name, int n, const std::string& titel) {
        // Point i gets latitude 100 * i, so the last of 25 points has 2400. At least one point is
        // needed, because the start marks are written to trackp[0] whatever n is.
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lat = 100 * i;
            d.trackp[i].lon = -50 * i;
            d.trackp[i].time = 1000000 + i;
            d.trackp[i].alt = static_cast<int16_t>(i % 1000);
            d.trackp[i].pulse = draw::pulse_none;
        }
        // The first point carries both start marks. A trk_start other than 0 begins a track, and 0
        // continues the one before.
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        // trackp_max is the index of the last point, not a count: 24 for 25 points and -1 for an
        // empty list.
        d.trackp_max = n - 1;
        return speichern(name, titel);
    }
    // Writes the loaded points under the title as an own track file and empties the list.
    std::string speichern(const std::string& name, const std::string& titel) {
        // The writing job takes its title, file name and format from the global state, so all
        // three are set before the call.
        app::state().zeich_einst.zeich_st.track_titel = titel;
        app::state().job_datei = dir_.file(name);
        app::state().track_format = "Track";
        formats::D_T_Schreiben("");
        // Without this reset the next open would find loaded points and ask whether to append. The
        // title and the file name live in the app state, which draw::reset_state does not cover
        // here, so they are cleared one by one.
        draw::reset_state();
        app::state().zeich_einst.zeich_st.track_titel.clear();
        app::state().job_datei.clear();
        return dir_.file(name);
    }
    // Gives the message texts in the order they were shown. Tests clear boxes_->asked when they
    // want to look at a later stretch alone.
    std::vector<std::string> meldungen() {
        std::vector<std::string> v;
        for (const auto& a : boxes_->asked) v.push_back(a.text);
        return v;
    }
    // Clicks the operations window's stop button at the first moment the job lets events run
    // (events that run before the job starts leave the button alone).
    void stop_beim_ersten_schritt() {
        // Has to be called before the command is triggered, because the job runs to its end inside
        // that call. The timer belongs to the window, so it goes with the window even if no job
        // ever starts.
        ui::op* w = &windows_->window();
        auto* uhr = new QTimer(w);
        // An interval of 0 fires on every pass of the event loop, so the click comes at the first
        // pass the running job allows.
        uhr->setInterval(0);
        QObject::connect(uhr, &QTimer::timeout, w, [w, uhr] {
            if (!app::jobs().job_laeuft) return;
            // Stopped before the click, so that events handled during the click cannot bring a
            // second one. deleteLater is used because the timer is still inside its own signal
            // here.
            uhr->stop();
            uhr->deleteLater();
            QTest::mouseClick(w->Abbr, Qt::LeftButton);
        });
        uhr->start();
    }
    ui::zeich_st& panel() { return panel_->window(); }

    // Members are destroyed from the bottom up, so the message boxes and the folder outlive the
    // windows declared below them.
    testsupport::ScriptedBoxesScope boxes_;
    testsupport::TempDir dir_;
    // Does not own the dialog. It is valid from SetUp until TearDown puts the previous dialog
    // back.
    ScriptedSelfil* selfil_ = nullptr;
    std::unique_ptr<app::SelfilImpl> previous_selfil_;
    std::unique_ptr<ui::JobWindowsScope> windows_;
    std::unique_ptr<ui::ZeichStScope> panel_;
};

TEST_F(TrackJobsTest, AHandedOverTrackOpensThroughTheDrawingCommand) {
    const std::string pfad = track_datei("walk.t", 25, "Sunday walk");
    // A handed-over file is stored with a bar after its path. The command empties the field once
    // it has taken the file, as the check further down shows.
    app::state().track_datei_offen = pfad + "|";
    ui::zeich_akt_Click();

    EXPECT_TRUE(meldungen().empty());
    // No answer was queued and the dialog did not fail the test, so this one call was a quick one
    // that confirmed the preset name.
    EXPECT_EQ(selfil_->modes, std::vector<std::string>{"T_O"});
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 24);
    EXPECT_EQ(d.trackp[24].lat, 2400);
    EXPECT_EQ(d.track_namen, std::vector<std::string>{"walk.t"});
    EXPECT_EQ(app::state().track_datei, pfad);
    EXPECT_EQ(app::state().track_datei_offen, "");
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(platform::from_qstring(panel().track_titel->text()), "Sunday walk");
    EXPECT_TRUE(panel().zeigen_t->isChecked());
    EXPECT_EQ(platform::from_qstring(panel().filnam->text()), app::res_txt(1820, "walk.t"));
    // The text counts points while trackp_max is an index: 24 there, 25 here. The number is passed
    // with a leading blank.
    EXPECT_EQ(windows_->window().op2_anz_text(), app::res_txt(2410, " 25"));
    EXPECT_FALSE(windows_->window().isVisible());
}

TEST_F(TrackJobsTest, ATrackDroppedOnTheDrawingOpensInThePanel) {
    const std::string pfad = track_datei("walk.t", 25, "Sunday walk");
    panel().show();
    ui::zeich z;
    z.Form_Load();
    z.show();
    QMimeData d;
    d.setUrls({QUrl::fromLocalFile(platform::to_qstring(pfad))});
    // In a real drag Qt gives the drop only to a widget that accepted the entering drag, so the
    // enter event is sent and checked first.
    QDragEnterEvent ein(QPoint(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&z, &ein);
    EXPECT_TRUE(ein.isAccepted());
    QDropEvent ab(QPointF(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and does not take the event over, which is why both events can
    // live on the stack and the track can be checked right after.
    QCoreApplication::sendEvent(&z, &ab);
    EXPECT_TRUE(ab.isAccepted());
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(draw::state().trackp_max, 24);
    EXPECT_EQ(app::state().track_datei, pfad);
    EXPECT_EQ(app::state().track_datei_offen, "");
}

TEST_F(TrackJobsTest, TheReceiversTrackIsReadByItsJob) {
    // The loaded tracks make room for the receiver's, under one track name.
    const std::string a = track_datei("a.t", 3, "A");
    ui::zeich_akt_Click();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2);
    int laeufe = 0;
    // This job plays a receiver that delivers a first record but no point. It shows when the
    // loaded track goes: trackp_max is 2 on entry and -1 after erster_datensatz.
    app::register_job("T_L", [&laeufe](const std::string&) {
        ++laeufe;
        // The loaded tracks stay until the first point comes.
        EXPECT_EQ(draw::state().trackp_max, 2);
        app::erster_datensatz();
        EXPECT_EQ(draw::state().trackp_max, -1);
        EXPECT_EQ(draw::state().track_max, 0);
    });
    platform::ScriptedTime zeit; // the pause after the read
    boxes_->answer(platform::vbNo); // in place of the loaded tracks
    ui::T_Garmin_Lesen_Click();
    // Taken out before the test ends, because the lambda refers to the local counter.
    app::register_job("T_L", nullptr);
    EXPECT_EQ(laeufe, 1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1290, app::res_txt(9291, "GPS"))});
    // The new name is in the list although the job stored no point: naming the track is the
    // command's work, not the job's.
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{"(GPS)"});
    EXPECT_EQ(app::state().track_datei_offen, "");
}

TEST_F(TrackJobsTest, ThePanelOpensAppendsAndSavesTracks) {
    const std::string a = track_datei("a.t", 3, "A");
    const std::string b = track_datei("b.t", 2, "B");
    ui::zeich_akt_Click();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2);

    // A second file is appended after the question.
    selfil_->answers.push_back({b, ""});
    // Answers the append question only. The chaining offer that follows has no queued reply; it is
    // just recorded and counted at the end of the test.
    boxes_->answer(platform::vbYes);
    panel().Track_datei_lesen->trigger();
    // Three points of a and two of b give the indices 0 to 4, so b begins at 3. Its trk_no 1 is
    // the second entry of the zero-based name list.
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(draw::state().trackp[3].trk_start, 1);
    EXPECT_EQ(draw::state().trackp[3].trk_no, 1);
    EXPECT_EQ(platform::from_qstring(panel().track_titel->text()), "A & B");
    // Two joined files no longer match either one, so only the folder is kept as the file name.
    EXPECT_EQ(app::state().track_datei, dir_.path() + "/");

    // Saving asks for a name (the current file is a folder) and writes both tracks.
    model::save_state().track_geaendert = true;
    selfil_->answers.push_back({dir_.file("both.t"), ""});
    panel().Track_Datei_speich[0]->trigger();
    EXPECT_TRUE(platform::file_exists(dir_.file("both.t")));
    EXPECT_FALSE(model::save_state().track_geaendert);
    EXPECT_EQ(app::state().track_datei, dir_.file("both.t"));
    EXPECT_EQ(windows_->window().op2_anz_text(), app::res_txt(2490, " 5"));
    EXPECT_EQ(selfil_->modes, (std::vector<std::string>{"T_O", "T_O", "T_C"}));

    // Opened again in place of the loaded tracks, the file gives the same points.
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    selfil_->answers.push_back({dir_.file("both.t"), ""});
    boxes_->answer(platform::vbNo);
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(draw::state().trackp[i].lat, vorher[i].lat) << i;
        EXPECT_EQ(draw::state().trackp[i].trk_start, vorher[i].trk_start) << i;
    }
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{"both.t"});
    // The two append questions, and the offer to chain b (its end lies nearest to a's end).
    EXPECT_EQ(meldungen().size(), 3u);
}

// The status window with the read's result belongs to the panel the read was started from:
// the window system keeps it in front of the panel, which the questions after the read and
// the user's clicks activate again.
TEST_F(TrackJobsTest, TheReadsResultStandsInFrontOfThePanel) {
    const std::string a = track_datei("a.t", 60, "A");
    // A second top-level window gives the status window something else it could belong to, so the
    // check of its parent means something.
    QWidget haupt;
    haupt.setObjectName("Form1");
    haupt.show();
    panel().show();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 59);
    ui::op2& status = windows_->status();
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(platform::from_qstring(status.anz->text()), app::res_txt(2410, " 60"));
    // A widget has no windowHandle until its native window exists, so this has to be an ASSERT
    // ahead of the dereference in the next check.
    ASSERT_TRUE(status.windowHandle());
    EXPECT_EQ(status.windowHandle()->transientParent(), panel().windowHandle());
    status.hide();
}

TEST_F(TrackJobsTest, TheBatchConversionSavesEveryTrackFileAsGpxBesideIt) {
    track_datei("one.t", 4, "One");
    track_datei("two.t", 7, "Two");
    // Takes the place of the folder dialog: it checks the extension the command looks for and
    // returns the test folder through the same interface.
    ui::form1_nachbarn().ordner_waehlen = [this](const std::string& ext, const std::string&, bool* mit_uo) {
        EXPECT_EQ(ext, ".t");
        *mit_uo = false;
        return dir_.path();
    };
    ui::batch_Click(1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(5826, 2)});
    // Each result is read back by calling the read job directly. The list is emptied first, so the
    // point count can only come from the file being checked.
    for (const auto& [name, n] : {std::pair<const char*, int>{"one", 4}, {"two", 7}}) {
        SCOPED_TRACE(name);
        const std::string gpx = dir_.file(std::string(name) + ".gpx");
        ASSERT_TRUE(platform::file_exists(gpx));
        draw::reset_state();
        app::state().job_datei = gpx;
        app::state().track_format = "GPS";
        formats::D_T_Lesen_click(0);
        EXPECT_EQ(draw::state().trackp_max, n - 1);
        // The positions pass through decimal degrees written as text, so a small rounding
        // difference is allowed: the last point of "two", 600, may come back as 594 to 606.
        EXPECT_NEAR(draw::state().trackp[static_cast<size_t>(n - 1)].lat, 100 * (n - 1), 6);
    }
}

TEST_F(TrackJobsTest, AGpxFileWithWaypointsAndATrackOpensInBothLists) {
    const std::string pfad = dir_.write("both.gpx",
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<wpt lat=\"47.1\" lon=\"8.1\"><name>HUT</name></wpt>\n"
        "<trk><name>Climb</name><trkseg><trkpt lat=\"47.2\" lon=\"8.2\"><ele>900</ele></trkpt>"
        "<trkpt lat=\"47.3\" lon=\"8.3\"><ele>950</ele></trkpt></trkseg></trk>\n</gpx>\n");
    model::standin().form1.sort = 0;
    // The file is handed to the waypoint command, not to the track command. The track is reached
    // only through the question that command asks.
    app::state().wayp_datei_offen = pfad + "|";
    boxes_->answer(platform::vbYes); // open the track as well
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().wayp[0].name, "HUT");
    ASSERT_EQ(draw::state().trackp_max, 1);
    // The name of a GPX track ends up as the text of its first point.
    EXPECT_EQ(draw::state().trackp[0].text, "Climb");
    EXPECT_EQ(draw::state().trackp[1].alt, 950);
    // The waypoint command opens the file first and then starts the track command on it. Both
    // calls were quick, since no answer was queued.
    EXPECT_EQ(selfil_->modes, (std::vector<std::string>{"W_O", "T_O"}));
}

TEST_F(TrackJobsTest, AGpxFileOfTracksAloneSaysNothingOfWaypointsAndKeepsItsTracksWhenTheListIsSaved) {
    // Named on the command line: the waypoint list opens the file, finds no waypoint, and the
    // track is opened after the question.
    const std::string trkpt = "<trkpt lat=\"47.%d\" lon=\"8.%d\"><time>2024-05-0%dT10:00:0%dZ</time></trkpt>";
    std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\" "
                      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    for (int t = 1; t <= 2; ++t) {
        // Track 1 gets latitudes 47.11 to 47.13 and track 2 47.21 to 47.23, so every point
        // differs. Both counters have to stay below 10, because the pattern puts a fixed 0 in
        // front of the day and the second.
        gpx += "<trk><name>Day " + std::to_string(t) + "</name><trkseg>";
        for (int i = 1; i <= 3; ++i) {
            char b[160];
            std::snprintf(b, sizeof b, trkpt.c_str(), 10 * t + i, 10 * t + i, t, i);
            gpx += b;
        }
        gpx += "</trkseg></trk>\n";
    }
    gpx += "</gpx>\n";
    const std::string pfad = dir_.write("hike.gpx", gpx);
    app::state().wayp_datei_offen = pfad + "|";
    boxes_->answer(platform::vbYes); // open the track as well
    ui::Wayp_Datei_lesen_Click();
    ASSERT_EQ(meldungen().size(), 1u);
    // One box carries both things: the result of the waypoint read and the question about the
    // track, joined by line breaks.
    EXPECT_EQ(meldungen()[0], app::res_txt(2530, " 0", " 0") + "\r\n" + app::res_txt(2414) + "\r\n" +
                                  app::res_txt(6410) + "?");
    ASSERT_EQ(draw::state().trackp_max, 5);
    EXPECT_EQ(windows_->window().op2_anz_text(), app::res_txt(2410, " 6"));
    EXPECT_EQ(windows_->window().op2_anz2_text(), "") << "the file holds no waypoints";
    // The waypoint list is empty, yet it keeps the file name. This is what lets the later save
    // write the list into the same GPX file.
    EXPECT_EQ(model::state().wayp_max, -1);
    EXPECT_EQ(model::state().wayp_datei, pfad);

    // A waypoint added to the list; before another file opens, Yes to the save question
    // writes the list into the file, which keeps both of its tracks.
    model::ModelState& m = model::state();
    model::wayp_rec w;
    w.name = "HUT";
    w.lat = 563714457;
    w.lon = 95443718;
    // The waypoint is entered by hand, so the vector, the last index and the row in the visible
    // list have to be kept in step. The change mark then brings up the save question.
    m.wayp.push_back(w);
    m.wayp_max = 0;
    m.Waypl2.Add(model::row_key(0), w.name);
    m.wayp_geaendert = true;
    boxes_->asked.clear();
    boxes_->answer(platform::vbYes);
    selfil_->answers.push_back({"", ""}); // then no other file is chosen
    ui::Wayp_Datei_lesen_Click();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1030, "hike.gpx")});
    EXPECT_FALSE(m.wayp_geaendert);
    // Copied before the reset in the next line empties the global list.
    const std::vector<draw::trackp_rec> vorher(draw::state().trackp);
    draw::reset_state();
    app::state().job_datei = pfad;
    app::state().track_format = "GPS";
    // The file is read again past the panel and the dialog, so the comparison covers what is on
    // the disk and nothing left in memory.
    formats::D_T_Lesen_click(0);
    ASSERT_EQ(draw::state().trackp_max, 5);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draw::state().trackp[i].lat, vorher[i].lat) << i;
        EXPECT_EQ(draw::state().trackp[i].time, vorher[i].time) << i;
        EXPECT_EQ(draw::state().trackp[i].trk_start, vorher[i].trk_start) << i;
        EXPECT_EQ(draw::state().trackp[i].seg_start, vorher[i].seg_start) << i;
    }
    std::string text;
    ASSERT_TRUE(platform::read_file(pfad, text));
    // Both names in one file show that the save merged the waypoint into it and did not write the
    // file anew from the waypoint list.
    EXPECT_NE(text.find("<name>HUT</name>"), std::string::npos);
    EXPECT_NE(text.find("<name>Day 2</name>"), std::string::npos);
}

TEST_F(TrackJobsTest, TheStopButtonEndsAReadAndKeepsThePointsReadSoFar) {
    const std::string pfad = track_datei("long.t", 3000, "Long");
    ui::zeich_akt_Click();
    selfil_->answers.push_back({pfad, ""});
    app::jobs().fortschritt_zeit = 0; // the first record is a progress step
    // Armed before the trigger; the read of 3000 points is then broken off at the first chance.
    stop_beim_ersten_schritt();
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    // One point was read, so the last index is 0. The vector is cut to the same length, so the two
    // still agree after a stop.
    EXPECT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(draw::state().trackp.size(), 1u);
    EXPECT_FALSE(windows_->window().isVisible());
}

TEST_F(TrackJobsTest, AStoppedSaveKeepsTheOldFileAndTheChangeMark) {
    const std::string pfad = track_datei("keep.t", 3000, "Keep");
    // The old content is read in a lambda called on the spot, so that it can be kept as a constant
    // to compare with.
    const std::string alt = [&] {
        std::string s;
        platform::read_file(pfad, s);
        return s;
    }();
    ui::zeich_akt_Click();
    selfil_->answers.push_back({pfad, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2999);
    // The points in memory have to differ from the file. Otherwise a save that had replaced the
    // file would leave the same bytes and the comparison would prove nothing.
    draw::state().trackp[5].text = "changed";
    model::save_state().track_geaendert = true;

    selfil_->answers.push_back({pfad, ""});
    stop_beim_ersten_schritt();
    panel().Track_Datei_speich[1]->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
    std::string jetzt;
    ASSERT_TRUE(platform::read_file(pfad, jetzt));
    EXPECT_EQ(jetzt, alt);
    // No second file named keep.tb is left behind by the broken-off save.
    EXPECT_FALSE(platform::file_exists(pfad + "b"));
    // The points are still unsaved, so the mark has to stay for the save question to come before
    // they are lost.
    EXPECT_TRUE(model::save_state().track_geaendert);
}

} // namespace

namespace {

using namespace std::string_literals;

// A track file of n points from time t0 on (t0 0: no times), its points running north from
// lat0 by the step.
class PanelTracksTest : public TrackJobsTest {
protected:
    std::string spur(const std::string& name, int n, int32_t t0, int32_t lat0, int32_t schritt = 100) {
        // spur("back.t", 2, 0, 900, -500) gives two points at 900 and 400 without times. A step of
        // 0 repeats one position. The longitude is left alone, so distances between these tracks
        // depend on the latitude only.
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            d.trackp[i].lat = lat0 + schritt * i;
            d.trackp[i].time = t0 == 0 ? 0 : t0 + i;
            d.trackp[i].pulse = draw::pulse_none;
        }
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        d.trackp_max = n - 1;
        return speichern(name, "Title of " + name);
    }
    std::vector<int32_t> zeiten() const {
        std::vector<int32_t> v;
        // Runs to trackp_max and not to the size of the vector, so an empty list with -1 gives an
        // empty result.
        for (int32_t i = 0; i <= draw::state().trackp_max; ++i) v.push_back(draw::state().trackp[i].time);
        return v;
    }
    void empfangen_nach_laden(int tr_trim);
};

TEST_F(PanelTracksTest, AppendedTracksOutOfOrderAreSortedThenChained) {
    const std::string spaet = spur("late.t", 2, 2000000, 0);
    const std::string frueh = spur("early.t", 2, 1000000, 100000);
    // Starts at 900 and runs south to 400: its end lies nearest to the end of "late".
    const std::string zurueck = spur("back.t", 2, 0, 900, -500);
    ui::zeich_akt_Click();
    selfil_->answers.push_back({spaet, ""});
    panel().Track_datei_lesen->trigger();
    EXPECT_TRUE(meldungen().empty());

    // Appended out of order: sorted after Yes, no chaining offered after a sort.
    selfil_->answers.push_back({frueh, ""});
    // Two questions come for this file, in this order: append it, then sort the list by time.
    boxes_->answer(platform::vbYes);
    boxes_->answer(platform::vbYes);
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), (std::vector<std::string>{app::res_txt(1290, "early.t " + app::res_txt(3730)),
                                                     app::res_txt(2412)}));
    // The names keep their load order, "late.t" 0 and "early.t" 1, while the points move. The
    // first point therefore refers to entry 1.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000000, 1000001, 2000000, 2000001}));
    EXPECT_EQ(draw::state().trackp[0].trk_no, 1); // the track keeps its name

    // A track without times appended: in order, but from the end of "early" (lat 100100)
    // the start of "back" (900) lies nearest, and from its end (400) the end of "late"
    // (100): chained after Yes, "late" turned round.
    boxes_->asked.clear();
    selfil_->answers.push_back({zurueck, ""});
    boxes_->answer(platform::vbYes);
    boxes_->answer(platform::vbYes);
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), (std::vector<std::string>{app::res_txt(1290, "back.t " + app::res_txt(3730)),
                                                     app::res_txt(2413)}));
    // A reference to the live list, so it also shows the points of the reads further down.
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 5);
    // The expected order is "early" as it was (100000, 100100), "back" as it was (900, 400) and
    // "late" turned round (100, 0).
    const int32_t lat[6] = {100000, 100100, 900, 400, 100, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.trackp[i].lat, lat[i]) << i;
    // Turning a track moves its start mark to the point that now comes first, while each point
    // keeps its own time: 2000001 now stands ahead of 2000000.
    EXPECT_NE(d.trackp[4].trk_start, 0);
    EXPECT_EQ(d.trackp[5].trk_start, 0);
    EXPECT_EQ(d.trackp[4].time, 2000001);

    // Saved as one own track file and read back in place of the loaded tracks.
    model::save_state().track_geaendert = true;
    selfil_->answers.push_back({dir_.file("all.t"), ""});
    panel().Track_Datei_speich[1]->trigger();
    const std::vector<draw::trackp_rec> vorher = d.trackp;
    boxes_->asked.clear();
    selfil_->answers.push_back({dir_.file("all.t"), ""});
    boxes_->answer(platform::vbNo);
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(d.trackp_max, 5);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(d.trackp[i].lat, vorher[i].lat) << i;
        EXPECT_EQ(d.trackp[i].time, vorher[i].time) << i;
    }
}

TEST_F(PanelTracksTest, AChangedTrackIsSavedOrKeptBeforeAnotherOpens) {
    const std::string a = spur("a.t", 3, 1000, 0);
    ui::zeich_akt_Click();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    model::save_state().track_geaendert = true;
    // Cancel at the save question: no dialog, nothing changes.
    boxes_->answer(platform::vbCancel);
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1060, "a.t")});
    // Still the one dialog of the first read. The second command ended at the save question,
    // before it could ask for a file.
    EXPECT_EQ(selfil_->modes.size(), 1u);
    EXPECT_TRUE(model::save_state().track_geaendert);
}

TEST_F(PanelTracksTest, AStarNameReadsEveryMatchingFileAndCutsALongTitle) {
    // Three files of two points each, so six points and a last index of 5. The text file is there
    // to show that x*.t does not reach x4.txt.
    for (const char* n : {"x1.t", "x2.t", "x3.t"}) spur(n, 2, 1000, 0);
    dir_.write("x4.txt", "not a track");
    ui::zeich_akt_Click();
    selfil_->answers.push_back({dir_.file("x*.t"), ""});
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_EQ(draw::state().track_namen.size(), 3u);
    // When a pattern brings in several files, the text gives the number of files in place of the
    // number of points.
    EXPECT_EQ(windows_->window().op2_anz_text(), app::res_txt(2411, 3));
    // The titles of the three files, joined, are cut to 30 characters.
    const std::string& titel = app::state().zeich_einst.zeich_st.track_titel;
    // The joined title is "Title of x1.t & Title of x2.t & Title of x3.t". Its first 30 characters
    // end with the blank after the second file name, and three dots follow, so the result is 33
    // long.
    EXPECT_EQ(titel, std::string("Title of x1.t & Title of x2.t & Title of x3.t").substr(0, 30) + "...");
    // A pattern that matches nothing reads nothing and clears the pending name.
    boxes_->asked.clear();
    selfil_->answers.push_back({dir_.file("none*.t"), ""});
    // Tracks are loaded, so the append question is expected although the pattern will match no
    // file.
    boxes_->answer(platform::vbYes);
    EXPECT_EQ(panel_->window().isVisible(), true);
    ui::Track_datei_lesen_Click();
    EXPECT_EQ(draw::state().trackp_max, 5);
}

TEST_F(PanelTracksTest, ASecondOpenWhileOneRunsReturnsAtOnce) {
    const std::string a = spur("a.t", 2, 1000, 0);
    ui::zeich_akt_Click();
    // Starts at -1, so that the 0 checked below can only come from an inner call that really ran
    // and returned.
    int innen = -1;
    // The job calls the command again while the outer call is still running. register_job hands
    // back the job that was there before, and it is kept because the second half of the test needs
    // the real reader.
    const app::JobFn leser = app::register_job("T_O", [&innen](const std::string&) { innen = ui::Track_datei_lesen_Click(); });
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    app::register_job("T_O", leser);
    EXPECT_EQ(innen, 0);
    // The inner call returned before it opened a dialog, so only the outer one is recorded.
    EXPECT_EQ(selfil_->modes.size(), 1u);
    // Afterwards the command runs again.
    selfil_->answers.push_back({a, ""});
    EXPECT_EQ(ui::Track_datei_lesen_Click(), 1);
    EXPECT_EQ(draw::state().trackp_max, 1);
}

TEST_F(PanelTracksTest, AHandedOverFileIsTakenOnlyWhenItIsATrackFile) {
    const std::string wp = dir_.write("list.wp", "PELmoro waypoints");
    ui::zeich_akt_Click();
    app::state().track_datei_offen = wp + "|";
    // The file is refused before any dialog, and its name is still cleared, so the next open does
    // not try it again.
    EXPECT_EQ(ui::Track_datei_lesen_Click(), 0);
    EXPECT_TRUE(selfil_->modes.empty());
    EXPECT_EQ(app::state().track_datei_offen, "");
    app::state().track_datei_offen = dir_.file("missing.t") + "|";
    EXPECT_EQ(ui::Track_datei_lesen_Click(), 0);
    EXPECT_TRUE(selfil_->modes.empty());
    // A GPX file presets its format key and is confirmed without the user.
    const std::string gpx = dir_.write("a.gpx",
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
        "<trk><name>T</name><trkseg><trkpt lat=\"47.2\" lon=\"8.2\"/><trkpt lat=\"47.3\" lon=\"8.3\"/></trkseg></trk>\n</gpx>\n");
    app::state().track_datei_offen = gpx + "|";
    EXPECT_EQ(ui::Track_datei_lesen_Click(), 1);
    // The format is taken from the handed-over file, so the quick confirmation reads it as GPX.
    EXPECT_EQ(app::state().track_format, "GPS");
    EXPECT_EQ(draw::state().trackp_max, 1);
}

TEST_F(PanelTracksTest, TheReceiverReadAppendsUnderItsOwnName) {
    const std::string a = spur("a.t", 3, 1000, 0);
    ui::zeich_akt_Click();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    int laeufe = 0;
    // Plays a receiver that adds one point. erster_datensatz leaves the three loaded points alone
    // after a Yes, so the new one goes to index 3.
    app::register_job("T_L", [&laeufe](const std::string&) {
        ++laeufe;
        app::erster_datensatz();
        draw::DrawState& d = draw::state();
        d.trackp.resize(4);
        d.trackp[3] = draw::trackp_rec{};
        d.trackp[3].trk_start = 1;
        d.trackp[3].time = 5000;
        d.trackp_max = 3;
    });
    platform::ScriptedTime zeit;
    // Set to 0 so that the -1 below shows that the read asked the position loop to stop.
    panel().pos_stop = 0;
    boxes_->answer(platform::vbYes);
    panel().Track_Garmin_lesen->trigger();
    app::register_job("T_L", nullptr);
    EXPECT_EQ(laeufe, 1);
    // The index of the first received point. A trim after the read starts here and leaves the
    // earlier points alone.
    EXPECT_EQ(panel().trim_von, 3);
    EXPECT_EQ(panel().pos_stop, -1);
    EXPECT_EQ(draw::state().track_namen, (std::vector<std::string>{"a.t", "(GPS)"}));
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(1290, app::res_txt(9291, "GPS"))});
    // The status stays readable for two seconds.
    EXPECT_GE(zeit.schlafen_ms, 2000);

    // Changed tracks are not replaced without the save question; Cancel keeps them.
    model::save_state().track_geaendert = true;
    boxes_->asked.clear();
    // No to appending means the tracks would be replaced, and as they are changed this leads to
    // the save question, which gets Cancel.
    boxes_->answer(platform::vbNo);
    boxes_->answer(platform::vbCancel);
    app::register_job("T_L", [&laeufe](const std::string&) { ++laeufe; });
    panel().Track_Garmin_lesen->trigger();
    app::register_job("T_L", nullptr);
    // The counter is still 1, so the second job was never started.
    EXPECT_EQ(laeufe, 1);
    EXPECT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(meldungen().back(), app::res_txt(1060, "a.t"));
}

namespace {

// Low byte first, whatever the machine's own order is: 1000000 is 0x000F4240 and becomes 40 42 0F
// 00. The cast to unsigned keeps the shifts clean for negative values.
std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// A D310 track header and a D301 point (no depth) as a Garmin receiver sends them.
testsupport::GarminPacket trk_kopf(const std::string& name) {
    // The two leading bytes have to stay in a literal of their own. A hex escape takes every hex
    // digit that follows, so a name such as DAY written straight after them would be partly
    // swallowed.
    return {99, std::string("\x01\xFF", 2) + name + std::string(1, '\0')};
}
testsupport::GarminPacket trk_punkt(int32_t lat, int32_t zeit) {
    const float alt = 10;
    uint32_t a = 0;
    // memcpy takes over the bit pattern of the float, which is what goes on the wire: 10.0 is
    // 0x41200000. A plain conversion would send the integer 10.
    std::memcpy(&a, &alt, 4);
    return {34, le32(lat) + le32(100000000) + le32(zeit) + le32(static_cast<int32_t>(a)) + std::string("\x51\x59\x04\x69", 4) +
                    std::string(1, '\0')};
}

} // namespace

// "Append? No" replaces the tracks only when the first point comes: a read from the receiver
// that brings none leaves the tracks, their names, title and file name and their changed mark
// as they were, whatever ends it.
TEST_F(PanelTracksTest, AReceiverReadThatBringsNoPointLeavesTheTracksAsTheyWere) {
    // Here the real receiver jobs run against simulated devices. What is installed is put back at
    // the end of the test.
    gps::jobs_installieren();
    gps::link_installieren();
    gps::magellan_installieren();
    const std::string a = spur("a.t", 3, 1000, 0);
    ui::zeich_akt_Click();
    app::AppState& st = app::state();
    st.profil = "Standard";
    st.gps_port = 1;
    st.garmin_CommPort = 1;
    st.gps_protokoll = 0;
    // Gives COM1 the device of the current simulator. It replaces the whole ini file, so other
    // keys, such as Path_GPX further down, have to be written after the last call that comes
    // before their use.
    const auto com1 = [&](const std::string& geraet) { dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + geraet + "\r\n"); };
    const std::string titel = "Title of a.t";
    // The loaded track, changed. Append? No. Save it first? No.
    const auto lesen = [&](std::initializer_list<int> danach, bool stop = false) {
        draw::reset_state();
        selfil_->answers.push_back({a, ""});
        panel().Track_datei_lesen->trigger();
        ASSERT_EQ(draw::state().trackp_max, 2);
        model::save_state().track_geaendert = true;
        boxes_->asked.clear();
        boxes_->answer(platform::vbNo);
        boxes_->answer(platform::vbNo);
        for (int x : danach) boxes_->answer(x);
        // Emptied so that a status text from the round before cannot pass for the result of this
        // one.
        windows_->window().set_op2_anz("");
        if (stop) stop_beim_ersten_schritt();
        panel().Track_Garmin_lesen->trigger();
        gps::link_oeffnen(false);
        // A reply left over would mean that an expected message did not come.
        EXPECT_TRUE(boxes_->msg_answers.empty());
    };
    // Looks at everything a replacement would touch: points, names, file, title, the file label in
    // the panel and the change mark.
    const auto unveraendert = [&] {
        const draw::DrawState& d = draw::state();
        EXPECT_EQ(d.trackp_max, 2);
        EXPECT_EQ(d.track_namen, std::vector<std::string>{"a.t"});
        EXPECT_EQ(st.track_datei, a);
        EXPECT_EQ(st.zeich_einst.zeich_st.track_titel, titel);
        EXPECT_EQ(platform::from_qstring(panel().filnam->text()), app::res_txt(1820, "a.t"));
        EXPECT_TRUE(model::save_state().track_geaendert);
    };
    const auto op2 = [&] { return windows_->window().op2_anz_text(); };
    {
        SCOPED_TRACE("no receiver answers");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        testsupport::stumm_machen(sim);
        com1(sim.device());
        lesen({});
        EXPECT_EQ(op2(), app::res_txt(1110));
        unveraendert();
    }
    {
        SCOPED_TRACE("a receiver without a track log");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        sim.tracks_setzen({});
        com1(sim.device());
        lesen({});
        EXPECT_EQ(op2(), app::res_txt(2670, "GPS"));
        unveraendert();
    }
    {
        SCOPED_TRACE("a time-out after the count");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        sim.tracks_setzen({trk_kopf("DAY"), trk_punkt(500000000, 1000000), trk_punkt(500001000, 1000005)});
        testsupport::GarminSim::Fehler f;
        // The simulator falls silent partway through the transfer, after the receiver has
        // announced its records but before a point has arrived. The one extra reply goes to the
        // message about the time-out.
        f.stumm_ab = 4;
        sim.fehler(f);
        com1(sim.device());
        lesen({platform::vbNo});
        EXPECT_EQ(op2(), app::res_txt(2680));
        unveraendert();
    }
    {
        SCOPED_TRACE("Stop before the first point");
        testsupport::GarminSim sim(testsupport::etrex_legend());
        sim.tracks_setzen({trk_kopf("DAY"), trk_punkt(500000000, 1000000), trk_punkt(500001000, 1000005)});
        com1(sim.device());
        lesen({platform::vbOK}, true);
        unveraendert();
    }
    st.gps_protokoll = 1;
    {
        SCOPED_TRACE("a Magellan that sends only its end line");
        testsupport::MagellanSim sim;
        com1(sim.device());
        lesen({});
        // This read ends normally with a count of 0, not with an error, and the tracks still have
        // to stay.
        EXPECT_EQ(op2(), app::res_txt(2410, " 0"));
        unveraendert();
    }
    {
        SCOPED_TRACE("Cancel in the choice of a unit drive's file");
        testsupport::magellan_laufwerk(dir_, "Track Logs", "a.trk",
                                       testsupport::mag_satz("PMGNTRK,4712.000,N,00830.000,E,,,100000.00,A,,010524"));
        // Holds for this block only and is set back to 1 at its end, since the last round uses a
        // port again.
        st.gps_port = 100;
        testsupport::datei_waehlen("");
        lesen({});
        unveraendert();
        st.gps_port = 1;
    }
    // A phone folder: Cancel in the file choice, a damaged file, a file without a track.
    st.gps_protokoll = -2;
    std::filesystem::create_directories(dir_.file("phone"));
    app::ini_write(st.profil, "Path_GPX", dir_.file("phone"));
    // This file holds one complete point before it breaks off. A reader that replaced the tracks
    // while still parsing would have lost them by the time the damage shows.
    dir_.write("phone/cut.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"47\" lon=\"8\"/>");
    dir_.write("phone/none.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"></gpx>\n");
    dir_.write("phone/walk.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>"
                                 "<trkpt lat=\"47.1\" lon=\"8.1\"/><trkpt lat=\"47.2\" lon=\"8.2\"/></trkseg></trk></gpx>\n");
    for (const char* name : {"", "cut.gpx", "none.gpx"}) {
        SCOPED_TRACE(std::string("phone folder: ") + (*name ? name : "Cancel"));
        testsupport::datei_waehlen(name);
        // Only the damaged file raises a message, so only that round gets a reply. The first
        // letter is enough to tell the three cases apart.
        lesen(*name == 'c' ? std::initializer_list<int>{platform::vbOK} : std::initializer_list<int>{});
        unveraendert();
    }
    {
        SCOPED_TRACE("phone folder: a file with a track replaces the tracks");
        // The counterpart to the rounds above: the same path with a usable file does replace the
        // tracks, so their staying was not due to a job that does nothing.
        testsupport::datei_waehlen("walk.gpx");
        lesen({});
        const draw::DrawState& d = draw::state();
        ASSERT_EQ(d.trackp_max, 1);
        EXPECT_EQ(d.track_namen, std::vector<std::string>{"(GPS)"});
        EXPECT_EQ(d.trackp[0].trk_no, 0);
        EXPECT_EQ(d.trackp[1].trk_no, 0);
        EXPECT_EQ(st.track_datei, "");
    }
    gps::selmagfile_zeigen() = nullptr;
    platform::set_removable_drives(std::nullopt);

    // A receiver's first point replaces the tracks: its name alone, a new title.
    st.gps_protokoll = 0;
    testsupport::GarminSim sim(testsupport::etrex_legend());
    // Noon of the current day in seconds since zeit_basis: whole days times 86400 plus 43200. Day
    // 12000 would give 1036843200, which fits into 32 bits.
    const int32_t heute = static_cast<int32_t>((std::floor(platform::NowUtc()) - app::zeit_basis) * 86400 + 43200);
    sim.tracks_setzen({trk_kopf("DAY"), trk_punkt(500000000, heute), trk_punkt(500001000, heute + 5)});
    com1(sim.device());
    lesen({});
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 1) << op2();
    EXPECT_EQ(d.track_namen, std::vector<std::string>{"(GPS)"});
    EXPECT_EQ(d.trackp[0].text, "DAY");
    EXPECT_EQ(st.track_datei, "");
    EXPECT_NE(st.zeich_einst.zeich_st.track_titel, titel);
    // The received points are not in any file yet, so the list counts as changed.
    EXPECT_TRUE(model::save_state().track_geaendert);
    // These hooks are global and not covered by TearDown, so they are set back here for the tests
    // that follow.
    app::set_link_oeffnen(nullptr);
    gps::wpt_nachbarn() = gps::WptNachbarn{};
    gps::trk_nachbarn() = gps::TrkNachbarn{};
    gps::rte_nachbarn() = gps::RteNachbarn{};
}

// A received track of three points, the second repeating the first.
void empfangen_mit_wiederholung() {
    app::register_job("T_L", [](const std::string&) {
        // Has to come first, since it may empty the list. The new points are then placed behind
        // whatever trackp_max says, which works for appending and for replacing.
        app::erster_datensatz();
        draw::DrawState& d = draw::state();
        const int32_t n = d.trackp_max + 1;
        d.trackp.resize(static_cast<size_t>(n) + 3);
        for (int32_t i = 0; i < 3; ++i) {
            draw::trackp_rec& r = d.trackp[static_cast<size_t>(n + i)];
            r = draw::trackp_rec{};
            // Latitudes 5000, 5000, 9000 with times 5000, 5001, 5002. Removing the repeated point
            // therefore takes out time 5001, which the tests can see in the list of times.
            r.lat = i == 2 ? 9000 : 5000;
            r.time = 5000 + i;
        }
        d.trackp[static_cast<size_t>(n)].trk_start = 1;
        d.trackp[static_cast<size_t>(n)].seg_start = -1;
        d.trackp_max = n + 2;
    });
}

// A track file of three points that repeat each other is loaded, the trim after reading is
// chosen (tr_trim index) with the repeated points ticked, and the receiver's track appended.
void PanelTracksTest::empfangen_nach_laden(int tr_trim) {
    // The step of 0 puts all three loaded points on one spot. A trim that reached them would show
    // at once in the times.
    const std::string a = spur("a.t", 3, 1000, 0, 0);
    ui::zeich_akt_Click();
    selfil_->answers.push_back({a, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2);
    app::state().profil = "Standard";
    // Written before the menu entry is triggered and before the read, because the trim after
    // reading goes by this stored choice.
    app::ini_write(app::state().profil, "Trim", "1 0 0 0 0 ");
    panel().tr_trim[static_cast<size_t>(tr_trim)]->trigger();
    empfangen_mit_wiederholung();
    panel().pos_stop = 0;
    boxes_->answer(platform::vbYes);
    panel().Track_Garmin_lesen->trigger();
    app::register_job("T_L", nullptr);
}

TEST_F(PanelTracksTest, AReceivedTrackIsTrimmedAtOnceWhenChosen) {
    // The loaded track repeats its points: only the received ones are trimmed.
    platform::ScriptedTime zeit(1000.0, 0.01);
    empfangen_nach_laden(1);
    // The times 1001 and 1002 stay although those points repeat 1000, because the trim starts at
    // the first received point. Only 5001 is gone.
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1001, 1002, 5000, 5002}));
    // The result stood for three seconds, then the panel closed as with "OK".
    EXPECT_GE(zeit.jetzt, 1003.0);
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
    EXPECT_TRUE(panel().TrimT->isHidden());
    EXPECT_FALSE(panel().trim().Trim_man->isChecked());
    EXPECT_FALSE(panel().trim().Trim_abbr->isHidden());
    EXPECT_EQ(app::ini_read(app::state().profil, "Trim"), "1 0 0 0 0");
    EXPECT_EQ(platform::from_qstring(panel().trim().trim_msg->text()), "1 point removed.");
}

TEST_F(PanelTracksTest, AReceivedTrackOpensTheTrimPanelWhenAskedFor) {
    platform::ScriptedTime zeit(1000.0, 0.01);
    empfangen_nach_laden(2);
    // The user decides: nothing is trimmed yet, the Edit Track panel is open for the trim.
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_TRUE(app::state().zeich_einst.trim_aktiv);
    EXPECT_FALSE(panel().TrimT->isHidden());
    EXPECT_EQ(panel().trim_panel_auto, -1);
    int geschlossen = 0;
    // Counts the closing of the panel in place of carrying it out. It is taken off again further
    // down, before the counter goes out of scope.
    ui::zeich_st_nachbarn().schliess_pu_Click = [&geschlossen] { ++geschlossen; };
    // This button trims and leaves the panel open; the close is counted only after the click on
    // Trim_ok[3].
    panel().trim().Trim_ok[0]->click();
    EXPECT_EQ(zeiten(), (std::vector<int32_t>{1000, 1001, 1002, 5000, 5002}));
    panel().trim().Trim_ok[3]->click();
    ui::zeich_st_nachbarn().schliess_pu_Click = nullptr;
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(panel().trim_panel_auto, 0);
    EXPECT_FALSE(app::state().zeich_einst.trim_aktiv);
}

TEST_F(PanelTracksTest, TheFirstTimeOfAnOwnTrackFile) {
    // Low byte first: 213 becomes D5 00. The local le32 hides the one of the same name above and
    // takes a 64-bit value.
    auto le16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    auto le32 = [](int64_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The fixed opening words, the version, the length of the title and the two letters of the
    // title itself.
    auto kopf = [&](int version) { return std::string("PELmoro track") + le16(version) + le16(2) + "Ti"; };
    // A version-213 point: item, position, time, flag, text, altitude, pulse.
    auto punkt213 = [&](int64_t t, const std::string& text) {
        // The s suffix is needed for the zero byte: a plain literal would be taken as an empty
        // string and the fields after it would move up by one.
        return "T" + std::string(8, '\1') + le32(t) + "\0"s + le16(static_cast<int>(text.size())) + text + le16(100) + le16(70);
    };
    struct Fall {
        const char* name;
        std::string inhalt;
        int32_t zeit;
    };
    // Times of 0 and 2147483647 both count as no time, so "later time" passes two points and
    // returns the third one's 777777. In "version change" an item A with a version number switches
    // the layout in mid-file, from 203 to 213. A version above 213, a wrong opening, an unknown
    // item or a file that ends too early gives 0.
    const std::vector<Fall> faelle = {
        {"foreign", "PELmoro trace" + le16(213), 0},
        {"newer", kopf(214) + punkt213(5000, ""), 0},
        {"no time", kopf(213) + punkt213(0, "a") + punkt213(2147483647, ""), 0},
        {"odd item", kopf(203) + "X" + std::string(8, '\0') + le32(5000), 0},
        {"later time", kopf(213) + punkt213(0, "abc") + punkt213(0, "") + punkt213(777777, ""), 777777},
        {"version 199", kopf(199) + std::string(8, '\0') + le32(0) + "\0"s + std::string(8, '\0') + le32(4242) + "\0"s, 4242},
        {"cut short", kopf(213) + "T" + std::string(5, '\0'), 0},
        {"version change", kopf(203) + "A" + le16(213) + punkt213(0, "") + punkt213(999, ""), 999},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(ui::track_datei_datum(dir_.write("f.t", f.inhalt)), f.zeit);
    }
    // A file that cannot be opened gives the same 0 as one without a time.
    EXPECT_EQ(ui::track_datei_datum(dir_.file("missing.t")), 0);
    // A file the program wrote gives its first time.
    EXPECT_EQ(ui::track_datei_datum(spur("w.t", 3, 123456, 0)), 123456);
}

TEST_F(PanelTracksTest, StampingAFolderSetsEachTrackFilesDate) {
    spur("one.t", 2, 100000000, 0);
    spur("two.t", 2, 200000000, 0);
    // Has the right extension but not the right opening words. It is counted among the files yet
    // gets no date, hence 2 of 3 below.
    dir_.write("three.t", "PELmoro trace");
    dir_.write("notes.txt", "x");
    ui::zeich_akt_Click();
    // The folder to work on is taken from the current track file, not from a dialog.
    app::state().track_datei = dir_.file("one.t");
    // Cancel changes nothing.
    boxes_->answer(platform::vbCancel);
    panel().tr_zeit_Click(1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(6459, "\r\n" + dir_.path())});
    boxes_->asked.clear();
    // Two boxes come in a full run: the question before it and the result after it.
    boxes_->answer(platform::vbOK);
    boxes_->answer(platform::vbOK);
    panel().tr_zeit_Click(1);
    EXPECT_EQ(meldungen().back(), app::res_txt(6454, 2, 3, "\r\n" + dir_.path()));
    // A second run finds every date set already.
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    boxes_->answer(platform::vbOK);
    panel().tr_zeit_Click(1);
    EXPECT_EQ(meldungen().back(), app::res_txt(6454, 0, 3, "\r\n" + dir_.path()));
    // A folder without track files asks nothing.
    testsupport::TempDir leer;
    app::state().track_datei = leer.file("x.t");
    boxes_->asked.clear();
    panel().tr_zeit_Click(1);
    EXPECT_TRUE(meldungen().empty());
}

TEST_F(PanelTracksTest, TrackOptionsAreSavedAtOnce) {
    ui::zeich_akt_Click();
    app::state().profil = "Standard";
    ui::zeich_st& p = panel();
    // The value before the click is kept and the checks compare with its opposite, so the test
    // does not rest on the default setting.
    const bool teilen = app::state().zeich_einst.track_teilen;
    p.tr_split->trigger();
    EXPECT_EQ(app::state().zeich_einst.track_teilen, !teilen);
    EXPECT_EQ(p.tr_split->isChecked(), !teilen);
    // The flag is stored as -1 for on and 0 for off. Two characters are compared, so the 0 is
    // checked together with the blank that ends it.
    EXPECT_EQ(app::ini_read("Standard", "tracks_split").substr(0, 2), teilen ? "0 " : "-1");
    const bool name = app::state().zeich_einst.trackname_datei;
    p.tr_name->trigger();
    EXPECT_EQ(app::state().zeich_einst.trackname_datei, !name);
    p.tr_name->trigger();
    EXPECT_EQ(app::state().zeich_einst.trackname_datei, name);
    // After a receiver read: no trim, trim always or ask; exactly one entry ticked, kept as
    // the third number of the key.
    for (int i : {2, 1, 0, 1}) {
        // Every step in this order picks an entry other than the one before, so the old tick has
        // to go each time.
        p.tr_trim[static_cast<size_t>(i)]->trigger();
        EXPECT_EQ(app::state().zeich_einst.trim_beim_lesen, i);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.tr_trim[static_cast<size_t>(k)]->isChecked(), k == i) << i << k;
        const std::string wert = app::ini_read("Standard", "tracks_split");
        // The key holds several numbers separated by blanks, and this choice is the third. Reading
        // them as words leaves the first two free to vary.
        std::istringstream zahlen(wert);
        std::string a, b, c;
        zahlen >> a >> b >> c;
        EXPECT_EQ(c, std::to_string(i)) << wert;
    }
    app::state().zeich_einst.trim_beim_lesen = 2;
    // The value was set behind the menu's back, and opt_Click is what brings the ticks in line
    // with the state.
    p.opt_Click();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.tr_trim[static_cast<size_t>(k)]->isChecked(), k == 2) << k;
    p.g_mitt[3]->trigger();
    EXPECT_EQ(app::state().speed_mittel, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.g_mitt[i]->isChecked(), i == 3) << i;
    // "All files" is offered only with a track file and the date option on.
    app::state().zeich_einst.datei_trackdatum = false;
    app::state().track_datei = dir_.file("a.t");
    // opt_Click has to follow each change below, because it decides anew whether the entry is
    // enabled. The steps cover a file without the option, the option without a file, and both
    // together.
    p.opt_Click();
    EXPECT_FALSE(p.tr_zeit[1]->isEnabled());
    p.tr_zeit[0]->trigger();
    EXPECT_TRUE(app::state().zeich_einst.datei_trackdatum);
    app::state().track_datei.clear();
    p.opt_Click();
    EXPECT_FALSE(p.tr_zeit[1]->isEnabled());
    app::state().track_datei = dir_.file("a.t");
    p.opt_Click();
    EXPECT_TRUE(p.tr_zeit[1]->isEnabled());
}

TEST_F(PanelTracksTest, EveryPathThatReplacesTheListLeavesTheOpenedFileAlone) {
    // hike.t is open with an undo copy of an edit; each path replaces the list. Afterwards
    // the list has no file: the panel no longer names hike.t, the copy is gone, and Save
    // asks for a name instead of writing over the file.
    const std::string hike = spur("hike.t", 3, 1000, 0);
    std::string inhalt;
    ASSERT_TRUE(platform::read_file(hike, inhalt));
    ui::zeich_akt_Click();
    ui::track_edit_installieren();
    ui::zeich_st& p = panel();
    // A route of two waypoints for the route-to-track command.
    model::ModelState& m = model::state();
    for (const char* name : {"A", "B"}) {
        model::wayp_rec w;
        w.name = name;
        // wayp_max is still the old last index here, so A gets 500000000 and B 500100000.
        w.lat = 500000000 + 100000 * (m.wayp_max + 1);
        w.lon = 80000000;
        m.wayp.push_back(w);
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        m.Waypl2.Add(model::row_key(m.wayp_max), name);
    }
    model::route_rec r;
    model::route_name_set(r, "R");
    // Each entry ends with a dollar sign. The speeds have as many entries as the keys, and the
    // first of them is empty.
    r.keys = "A$B$";
    r.speeds = "$10$";
    m.route = {r};
    m.route_max = 0;
    m.route_akt = 0;
    platform::ScriptedTime zeit; // the pause after a receiver read

    // One way of replacing the list: the reply to its question, the action itself, and the file
    // label and title the panel should show afterwards.
    struct Fall {
        const char* was;
        int antwort;
        std::function<void()> ersetzen;
        std::string label, titel;
    };
    const std::string kein_name = app::res_txt(3730);
    const std::vector<Fall> faelle = {
        {"the receiver read, No", platform::vbNo,
         [&] {
             app::register_job("T_L", [](const std::string&) {
                 app::erster_datensatz();
                 draw::DrawState& d = draw::state();
                 d.trackp.assign(2, draw::trackp_rec{});
                 d.trackp[0].trk_start = 1;
                 d.trackp_max = 1;
             });
             p.Track_Garmin_lesen->trigger();
             app::register_job("T_L", nullptr);
         },
         kein_name, ""},
        {"an interval chosen during a run, No", platform::vbNo,
         [&] {
             // The position loop has to count as running, or choosing an interval would not touch
             // the loaded tracks. It is switched off again before the interval goes back to none.
             app::state().zeich_einst.akt_pos_aktiv = true;
             p.rec_interv->setCurrentIndex(3);
             app::state().zeich_einst.akt_pos_aktiv = false;
             p.rec_interv->setCurrentIndex(0);
         },
         kein_name, ""},
        {"route to track, No", platform::vbNo, [] { draw::route_in_track(); }, kein_name, ""},
        // Hand drawing stays on: its track's name goes when it ends with nothing drawn.
        {"hand drawing, Yes", platform::vbYes, [&] { p.handz->setCheckState(Qt::Checked); },
         "Man", app::res_txt(1330)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        draw::reset_state();
        // Cleared so that each case brings exactly one question. With a changed track the save
        // question would come as well and find no reply.
        model::save_state().track_geaendert = false;
        selfil_->answers.push_back({hike, ""});
        p.Track_datei_lesen->trigger();
        ASSERT_EQ(app::state().track_datei, hike);
        ASSERT_EQ(platform::from_qstring(p.filnam->text()), app::res_txt(1820, "hike.t"));
        // Makes the last point current and takes a copy of the points, so that the -1 checked
        // below shows the copy was really dropped.
        draw::trackp_akt_setzen(2);
        draw::trackp_kopie_nehmen();
        boxes_->asked.clear();
        boxes_->answer(f.antwort);
        f.ersetzen();
        EXPECT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(app::state().track_datei, "");
        EXPECT_EQ(platform::from_qstring(p.filnam->text()), f.label);
        EXPECT_EQ(platform::from_qstring(p.track_titel->text()), f.titel);
        EXPECT_EQ(draw::state().trackp_kopie_max, -1);
        EXPECT_EQ(draw::state().track_namen.size(), 1u);
        // Save asks for a name; cancelled, the file stays as it was.
        const size_t dialoge = selfil_->modes.size();
        selfil_->answers.push_back({"", ""});
        p.Track_Datei_speich[0]->trigger();
        EXPECT_EQ(selfil_->modes.size(), dialoge + 1);
        EXPECT_EQ(selfil_->modes.back(), "T_C");
        // If Save had opened no dialog, the unused answer would otherwise be taken by the load of
        // the next case.
        selfil_->answers.clear();
        std::string jetzt;
        ASSERT_TRUE(platform::read_file(hike, jetzt));
        EXPECT_EQ(jetzt, inhalt);
    }
}

TEST_F(PanelTracksTest, TheRecordingInterval) {
    ui::zeich_akt_Click();
    ui::zeich_st& p = panel();
    struct Fall {
        int eintrag;
        int16_t sekunden;
    };
    // Entries of the list and the seconds they stand for: entry 6 is two minutes, entry 10 an
    // hour, and entry 0 switches recording off.
    for (const Fall& f : {Fall{6, 120}, Fall{11 - 1, 3600}, Fall{3, 10}, Fall{0, 0}}) {
        p.rec_interv->setCurrentIndex(f.eintrag);
        EXPECT_EQ(p.rec_sek, f.sekunden) << f.eintrag;
    }
    // Switching recording on while the position loop runs and tracks are loaded asks once.
    app::state().zeich_einst.akt_pos_aktiv = true;
    const std::string a = spur("a.t", 3, 1000, 0);
    selfil_->answers.push_back({a, ""});
    p.Track_datei_lesen->trigger();
    boxes_->answer(platform::vbYes);
    p.rec_interv->setCurrentIndex(3);
    // Going from one interval to another while recording is already on asks nothing, so the count
    // of messages stays at one.
    p.rec_interv->setCurrentIndex(4);
    EXPECT_EQ(meldungen().size(), 1u);
    EXPECT_EQ(draw::state().trackp_max, 2);
    // Changed tracks are not discarded without the save question; Cancel keeps them and
    // records nothing.
    p.rec_interv->setCurrentIndex(0);
    model::save_state().track_geaendert = true;
    boxes_->asked.clear();
    boxes_->answer(platform::vbNo);
    boxes_->answer(platform::vbCancel);
    p.rec_interv->setCurrentIndex(5);
    EXPECT_EQ(meldungen(), (std::vector<std::string>{app::res_txt(1290, app::res_txt(9291, "GPS")),
                                                     app::res_txt(1060, "a.t")}));
    EXPECT_EQ(draw::state().trackp_max, 2);
    // After Cancel the interval and the list entry both return to none, so the panel does not
    // claim to be recording.
    EXPECT_EQ(p.rec_sek, 0);
    EXPECT_EQ(p.rec_interv->currentIndex(), 0);
    // Discarded after No: one track named after the live position.
    boxes_->asked.clear();
    boxes_->answer(platform::vbNo);
    boxes_->answer(platform::vbNo);
    p.rec_interv->setCurrentIndex(5);
    // The list is empty but already has its one name, ready for the first recorded point.
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{"(" + app::res_txt(5690) + ")"});
    EXPECT_EQ(p.rec_sek, 60);
    // Stop asks the loop to end.
    p.pos_stop = 0;
    QTest::mouseClick(p.pos_ok, Qt::LeftButton);
    EXPECT_EQ(p.pos_stop, -1);
    app::state().zeich_einst.akt_pos_aktiv = false;
}

} // namespace
