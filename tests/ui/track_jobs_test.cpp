// Tracks opened and saved from the main window through the track panel and the operations
// window: a handed-over track file, the panel's open and save commands, and a stop by the
// operations window's button while a file is read or written.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <deque>
#include <memory>
#include <string>

#include "app/file_dialog.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/main/form1_files.h"
#include "ui/main/op.h"
#include "ui/draw/zeich_st.h"
#include "ui/draw/zeich_st_tracks.h"
#include "ui/draw/zeich.h"

namespace {

constexpr const char* typ_t = "PELmoro Track *.t";

// The file dialog as the user answers it; a handed-over file is confirmed as preset.
class ScriptedSelfil : public app::SelfilImpl {
public:
    // The path goes into job_datei. The letters are the command handed back to the caller; left
    // empty, they stand for the command the dialog was asked with.
    struct Answer {
        std::string path;
        std::string letters;
    };
    // Used up from the front, one for each dialog shown, so a test queues them in the order of its
    // commands.
    std::deque<Answer> answers;
    // The command of each call in order, such as T_O, including calls that found no answer
    // waiting.
    std::vector<std::string> modes;

    // Records the command, sets the file filter from the current format and then plays the next
    // queued answer. The chosen file travels through job_datei; the return value carries only the
    // command.
    std::string show(const app::SelfilAuftrag& a) override {
        modes.push_back(a.akt);
        // Commands beginning with T go by the track format, the others by the waypoint format.
        const std::string& fmt = a.akt[0] == 'T' ? app::state().track_format : model::state().wayp_format;
        app::state().selfil.filform = fmt == "GPS" ? "IMPORT GPS eXchange format *.gpx" : typ_t;
        if (answers.empty()) {
            // With no answer queued, a quick request leaves the preset job_datei as it is, which
            // confirms it. Any other request fails the test, and the path is cleared so that no
            // file left over from an earlier step is used.
            if (!a.quick) {
                ADD_FAILURE() << "file dialog shown unexpectedly: " << a.akt;
                app::state().job_datei.clear();
            }
            return a.akt;
        }
        const Answer r = answers.front();
        answers.pop_front();
        app::state().job_datei = r.path;
        return r.letters.empty() ? a.akt : r.letters;
    }
};

class TrackJobsTest : public ::testing::Test {
protected:
    // Resets the state of every module before anything is built on it, then loads the datums, and
    // only then creates the windows.
    void SetUp() override {
        app::reset_state();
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
        // Must succeed before the next line, which makes WGS84 the current datum.
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        app::state().ini_datei = dir_.file("pelmoro.ini");
        auto impl = std::make_unique<ScriptedSelfil>();
        // Ownership moves to the application in the next line; this plain pointer stays for the
        // tests to queue answers and read the modes, and is valid only until TearDown() puts the
        // previous dialog back.
        selfil_ = impl.get();
        previous_selfil_ = app::set_selfil_impl(std::move(impl));
        windows_ = std::make_unique<ui::JobWindowsScope>();
        panel_ = std::make_unique<ui::ZeichStScope>();
        boxes_->on_unexpected = nullptr; // messages are recorded and checked
    }
    void TearDown() override {
        // The windows go in the reverse order of their creation and before the states are reset.
        panel_.reset();
        windows_.reset();
        // The returned scripted dialog is dropped and destroyed here, so selfil_ must not be used
        // after this line.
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
        // Builds the points in the drawing state, writes them with the program's own track writer
        // and clears the state again, so that whatever a test finds later was read from the file.
        // track_format stays at "Track" for the commands that follow. n must be at least 1, since
        // the first point is marked below.
        draw::DrawState& d = draw::state();
        d.trackp.assign(static_cast<size_t>(n), draw::trackp_rec{});
        for (int i = 0; i < n; ++i) {
            // The position tells the index: point 24 has latitude 2400 and longitude -1200.
            d.trackp[i].lat = 100 * i;
            d.trackp[i].lon = -50 * i;
            d.trackp[i].time = 1000000 + i;
            // The remainder keeps the altitude within 16 bits for any n; point 2999 gets 999.
            d.trackp[i].alt = static_cast<int16_t>(i % 1000);
            d.trackp[i].pulse = draw::pulse_none;
        }
        // Only the first point carries start marks, so the file holds one track.
        d.trackp[0].seg_start = -1;
        d.trackp[0].trk_start = 1;
        // The index of the last point, not the count: 25 points give 24, and an empty list has -1.
        d.trackp_max = n - 1;
        app::state().zeich_einst.zeich_st.track_titel = titel;
        app::state().job_datei = dir_.file(name);
        app::state().track_format = "Track";
        formats::D_T_Schreiben("");
        draw::reset_state();
        app::state().zeich_einst.zeich_st.track_titel.clear();
        app::state().job_datei.clear();
        return dir_.file(name);
    }
    // The texts of all messages and questions so far, in the order shown; questions that got an
    // answer are included.
    std::vector<std::string> meldungen() {
        std::vector<std::string> v;
        for (const auto& a : boxes_->asked) v.push_back(a.text);
        return v;
    }
    // Clicks the operations window's stop button at the first moment the job lets events run.
    void stop_beim_ersten_schritt() {
        // Must be called before the command, which does not return until the job has ended. The
        // first timer fires once events run, and only then queues the click, which so falls into a
        // later round. With the window as context, both are dropped if it is destroyed first.
        ui::op* w = &windows_->window();
        QTimer::singleShot(0, w, [w] {
            QTimer::singleShot(0, w, [w] { QTest::mouseClick(w->Abbr, Qt::LeftButton); });
        });
    }
    ui::zeich_st& panel() { return panel_->window(); }

    testsupport::ScriptedBoxesScope boxes_;
    testsupport::TempDir dir_;
    ScriptedSelfil* selfil_ = nullptr;
    std::unique_ptr<app::SelfilImpl> previous_selfil_;
    std::unique_ptr<ui::JobWindowsScope> windows_;
    std::unique_ptr<ui::ZeichStScope> panel_;
};

TEST_F(TrackJobsTest, AHandedOverTrackOpensThroughTheDrawingCommand) {
    const std::string pfad = track_datei("walk.t", 25, "Sunday walk");
    // The handed-over path ends with a bar. Opening the track uses the entry up, and the field is
    // empty afterwards.
    app::state().track_datei_offen = pfad + "|";
    ui::zeich_akt_Click();

    EXPECT_TRUE(meldungen().empty());
    // The dialog was asked although no answer was queued, so the request was a quick one that
    // confirmed the preset file.
    EXPECT_EQ(selfil_->modes, std::vector<std::string>{"T_O"});
    const draw::DrawState& d = draw::state();
    // Stops the test here if the read failed, because the next line uses index 24.
    ASSERT_EQ(d.trackp_max, 24);
    EXPECT_EQ(d.trackp[24].lat, 2400);
    EXPECT_EQ(d.track_namen, std::vector<std::string>{"walk.t"});
    EXPECT_EQ(app::state().track_datei, pfad);
    EXPECT_EQ(app::state().track_datei_offen, "");
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(platform::from_qstring(panel().track_titel->text()), "Sunday walk");
    EXPECT_TRUE(panel().zeigen_t->isChecked());
    EXPECT_EQ(platform::from_qstring(panel().filnam->text()), app::res_txt(1820, "walk.t"));
    // The operations window shows the number of points, 25, and not the last index 24.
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
    // The events only point to this data and do not own it, so it has to outlive both of them.
    d.setUrls({QUrl::fromLocalFile(platform::to_qstring(pfad))});
    QDragEnterEvent ein(QPoint(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers at once, so the result can be checked right after it.
    QCoreApplication::sendEvent(&z, &ein);
    EXPECT_TRUE(ein.isAccepted());
    QDropEvent ab(QPointF(20, 20), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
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
    // Stands in for the receiver's job. Its checks run at the moment the job is called, when the
    // list must already be empty: -1 means no point, and a highest track number of 0 means one
    // track.
    app::register_job("T_L", [&laeufe](const std::string&) {
        ++laeufe;
        EXPECT_EQ(draw::state().trackp_max, -1);
        EXPECT_EQ(draw::state().track_max, 0);
    });
    ui::T_Garmin_Lesen_Click();
    // The job refers to the local counter, so it is taken out before the test ends.
    app::register_job("T_L", nullptr);
    // Without this count the checks inside the job would pass unnoticed if it were never called.
    EXPECT_EQ(laeufe, 1);
    EXPECT_TRUE(meldungen().empty());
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
    // Yes appends to the loaded tracks; No, used further down, replaces them.
    boxes_->answer(platform::vbYes);
    panel().Track_datei_lesen->trigger();
    // Three points and two more make five, so the last index is 4 and the first point of b.t lies
    // at index 3.
    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(draw::state().trackp[3].trk_start, 1);
    EXPECT_EQ(draw::state().trackp[3].trk_no, 1);
    EXPECT_EQ(platform::from_qstring(panel().track_titel->text()), "A & B");
    // Two files are loaded, so no single file name is current; only the folder remains.
    EXPECT_EQ(app::state().track_datei, dir_.path() + "/");

    // Saving asks for a name (the current file is a folder) and writes both tracks.
    model::save_state().track_geaendert = true;
    selfil_->answers.push_back({dir_.file("both.t"), ""});
    panel().Track_Datei_speich[0]->trigger();
    EXPECT_TRUE(platform::file_exists(dir_.file("both.t")));
    EXPECT_FALSE(model::save_state().track_geaendert);
    EXPECT_EQ(app::state().track_datei, dir_.file("both.t"));
    EXPECT_EQ(windows_->window().op2_anz_text(), app::res_txt(2490, " 5"));
    // The two openings asked with T_O, the save under a new name with T_C.
    EXPECT_EQ(selfil_->modes, (std::vector<std::string>{"T_O", "T_O", "T_C"}));

    // Opened again in place of the loaded tracks, the file gives the same points.
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    selfil_->answers.push_back({dir_.file("both.t"), ""});
    boxes_->answer(platform::vbNo);
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 4);
    // All five points of both tracks, compared with the copy taken before the list was replaced.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(draw::state().trackp[i].lat, vorher[i].lat) << i;
        EXPECT_EQ(draw::state().trackp[i].trk_start, vorher[i].trk_start) << i;
    }
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{"both.t"});
    // The first opening met an empty list and asked nothing.
    EXPECT_EQ(meldungen().size(), 2u); // the two append questions
}

TEST_F(TrackJobsTest, TheBatchConversionSavesEveryTrackFileAsGpxBesideIt) {
    track_datei("one.t", 4, "One");
    track_datei("two.t", 7, "Two");
    // Answers the folder choice without a window: the folder is the return value, and the choice
    // about subfolders goes back through the pointer.
    ui::form1_nachbarn().ordner_waehlen = [this](const std::string& ext, const std::string&, bool* mit_uo) {
        EXPECT_EQ(ext, ".t");
        *mit_uo = false;
        return dir_.path();
    };
    ui::batch_Click(1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(5826, 2)});
    for (const auto& [name, n] : {std::pair<const char*, int>{"one", 4}, {"two", 7}}) {
        SCOPED_TRACE(name);
        const std::string gpx = dir_.file(std::string(name) + ".gpx");
        ASSERT_TRUE(platform::file_exists(gpx));
        // Empties the list, so that the points checked below can only come from the GPX file.
        draw::reset_state();
        app::state().job_datei = gpx;
        app::state().track_format = "GPS";
        formats::D_T_Lesen_click(0);
        EXPECT_EQ(draw::state().trackp_max, n - 1);
        // GPX holds degrees as decimal text, so a position may come back a few units off. For
        // "one" the last point is 3, and 294 to 306 is accepted around 300.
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
    app::state().wayp_datei_offen = pfad + "|";
    // Queued before the command, because the question comes up while the waypoint file is being
    // opened.
    boxes_->answer(platform::vbYes); // open the track as well
    ui::Wayp_Datei_lesen_Click();
    // One waypoint, at index 0.
    EXPECT_EQ(model::state().wayp_max, 0);
    EXPECT_EQ(model::state().wayp[0].name, "HUT");
    ASSERT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(draw::state().trackp[0].text, "Climb");
    EXPECT_EQ(draw::state().trackp[1].alt, 950);
    // One command asked twice for the same file: first for the waypoints, then, after the Yes, for
    // the track.
    EXPECT_EQ(selfil_->modes, (std::vector<std::string>{"W_O", "T_O"}));
}

TEST_F(TrackJobsTest, TheStopButtonEndsAReadAndKeepsThePointsReadSoFar) {
    const std::string pfad = track_datei("long.t", 3000, "Long");
    ui::zeich_akt_Click();
    selfil_->answers.push_back({pfad, ""});
    app::jobs().fortschritt_zeit = 0; // the first record is a progress step
    stop_beim_ersten_schritt();
    panel().Track_datei_lesen->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    // The click takes effect after the first record, so one of the 3000 points stays, and the list
    // is cut to that size.
    EXPECT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(draw::state().trackp.size(), 1u);
    EXPECT_FALSE(windows_->window().isVisible());
}

TEST_F(TrackJobsTest, AStoppedSaveKeepsTheOldFileAndTheChangeMark) {
    const std::string pfad = track_datei("keep.t", 3000, "Keep");
    // The file's content before the save, to compare byte for byte afterwards.
    const std::string alt = [&] {
        std::string s;
        platform::read_file(pfad, s);
        return s;
    }();
    ui::zeich_akt_Click();
    selfil_->answers.push_back({pfad, ""});
    panel().Track_datei_lesen->trigger();
    ASSERT_EQ(draw::state().trackp_max, 2999);
    // Makes the points in memory differ from the file, so that a save that went through would show
    // in the comparison.
    draw::state().trackp[5].text = "changed";
    model::save_state().track_geaendert = true;

    selfil_->answers.push_back({pfad, ""});
    stop_beim_ersten_schritt();
    panel().Track_Datei_speich[1]->trigger();
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
    std::string jetzt;
    ASSERT_TRUE(platform::read_file(pfad, jetzt));
    EXPECT_EQ(jetzt, alt);
    // No second file with a "b" added to the name is left beside the track.
    EXPECT_FALSE(platform::file_exists(pfad + "b"));
    // The change is still not on disk, so the mark must stay set.
    EXPECT_TRUE(model::save_state().track_geaendert);
}

} // namespace
