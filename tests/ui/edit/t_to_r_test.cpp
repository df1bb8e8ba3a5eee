// The drawing control panel's new-waypoint menu offscreen on a started main window: the
// route dialog's prefill, its limit and names as the job receives them, cancelling, the
// overrun dialog's choices, and the waypoint at the current track point or at the mean of
// the marked range through the prefilled editor.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/route_from_track.h"
#include "draw/trackpoints.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/t_to_r.h"
#include "ui/edit/waypoint.h"
#include "ui/main/form1.h"
#include "ui/main/op.h"
#include "ui/form1_fixture.h"

namespace {

// Positions are stored in semicircles, where 180 degrees are 2 to the power of 31. A latitude of
// 47 degrees becomes 560731841.
constexpr double semi = 2147483648.0 / 180.0;
// Degrees for one kilometre along the equator. For a longitude the value still has to be divided
// by the cosine of the latitude.
constexpr double grad_pro_km = 1 / 111.31949079;
// The angle must stay below 180 degrees: exactly 180 would give 2147483648, one more than int32_t
// can hold. Minus 180 still fits.
int32_t semis(double deg) { return static_cast<int32_t>(std::lround(deg * semi)); }
std::string s8(const QString& s) { return platform::from_qstring(s); }
QString q(const std::string& s) { return platform::to_qstring(s); }

// Runs f on the modal dialog of type D once it shows.
template <class D> void wenn_gezeigt(std::function<void(D*)> f) {
    QTimer::singleShot(5, [f] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            wenn_gezeigt<D>(f);
            return;
        }
        f(d);
    });
}

// Runs the menu commands on a started main window. A test calls starten, lays out a track, arms
// wenn_gezeigt for the dialog it expects and then calls neu_WP_Click: 0 is for the waypoint at the
// current point, 1 for the mean of the marked range, 2 for the route.
class TToR : public form1test::Form1Test {
protected:
    // The ini file and the current folder have to be ready before starten loads the main window. A
    // message box that no test has announced counts as a failure.
    TToR() {
        ini("[Main]\r\nLang3=0\r\nPr_act=Standard\r\nPr_0=Standard\r\n[Standard]\r\nStart=2\r\n");
        platform::set_current_folder(dir_.path());
        jobs_ = std::make_unique<ui::JobWindowsScope>();
        boxes_->on_unexpected = [](const std::string& t) { ADD_FAILURE() << "unexpected box: " << t; };
    }
    // The edit windows go before the main window, and the job windows go last. The recording job
    // holds a pointer to this fixture, so an empty function replaces it before the fixture is
    // gone.
    ~TToR() override {
        ui::waypoint_entladen();
        delete ui::T_to_R::vorhanden();
        delete ui::T_to_R2::vorhanden();
        draw::route_aus_track_nachbarn() = {};
        app::register_job("T_R", {});
        fenster_.reset();
        jobs_.reset();
    }
    ui::Form1& starten() {
        fenster_ = std::make_unique<ui::Form1>();
        ui::Form1& f = *fenster_;
        // These hooks are set before Form_Load so that loading the form cannot end the program,
        // open the language or about window, or stop at the check for a second instance.
        f.programm_ende = [] { ADD_FAILURE() << "the program ended"; };
        f.sellang_zeigen = [] {};
        f.about_zeigen = [] {};
        f.zweite_instanz = [] { return true; };
        f.Form_Load();
        ui::install_edit_windows();
        // The drawing is not open here: nothing to draw.
        draw::route_aus_track_nachbarn().zeichnen = {};
        QApplication::processEvents();
        app::state().profil = "Standard";
        app::state().einheit_dist_text = "km";
        app::state().fakt_dist = 1000;
        return f;
    }
    // Adds one waypoint the way an import does: the record itself, then an empty record with the
    // closing flag. The result is the highest waypoint index, not a count, so the first waypoint
    // gives 0.
    int32_t wp(const std::string& name, double lat, double lon) {
        model::wayp_io_rec r;
        r.name = name;
        r.lat = semis(lat);
        r.lon = semis(lon);
        model::wayp_import(r, -1);
        model::wayp_io_rec ende;
        model::wayp_import(ende, 1);
        return model::state().wayp_max;
    }
    // A zig-zag of 0.1 km steps east near 47 N 8 E, its corners every five points.
    void zickzack(int zacken, int32_t t0 = 0) {
        draw::DrawState& d = draw::state();
        d.trackp.clear();
        for (int i = 0; i <= zacken * 5; ++i) {
            // k runs from 0 to 9 and is mirrored above 5, so the track climbs for five steps and
            // falls for five. Point 7 lies 10 - 7 = 3 steps north, which is 0.3 km.
            const int k = i % 10;
            draw::trackp_rec p;
            p.lat = semis(47 + (k <= 5 ? k : 10 - k) * 0.1 * grad_pro_km / std::cos(0.0));
            p.lon = semis(8 + i * 0.1 * grad_pro_km / std::cos(47 * 3.14159265358979 / 180));
            p.time = t0 ? t0 + i * 60 : 0;
            p.alt = static_cast<int16_t>(400 + i);
            d.trackp.push_back(p);
        }
        // Holds the last index, so it is one less than the number of points, and mark_bis takes
        // the same value.
        d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
        app::state().mark_von = 0;
        app::state().mark_bis = d.trackp_max;
    }
    // Records the job captions instead of running the job.
    std::vector<std::string>& job_aufzeichnen() {
        app::register_job("T_R", [this](const std::string& p) { captions_.push_back(p); });
        return captions_;
    }

    std::unique_ptr<ui::JobWindowsScope> jobs_;
    std::unique_ptr<ui::Form1> fenster_;
    std::vector<std::string> captions_;
};

TEST_F(TToR, TheRouteDialogIsPrefilledAndItsAnswersBecomeTheJob) {
    starten();
    zickzack(4);
    std::vector<std::string>& jobs = job_aufzeichnen();
    wp("TR-001", 46, 7);
    // The routes are added directly to the list, so route_max has to be set by hand to the last
    // index. Three routes make the fourth the next one, and the dialog proposes TR-4.
    for (int i = 0; i < 3; ++i) model::state().route.push_back(model::route_rec{});
    model::state().route_max = 2;
    std::string limit, nam, rounam, einh, titel;
    wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
        limit = s8(d->limit->text());
        nam = s8(d->nam->text());
        rounam = s8(d->Rounam->text());
        einh = s8(d->einh->text());
        titel = s8(d->windowTitle());
        EXPECT_TRUE(d->erzeug[0]->isChecked());
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(2);
    EXPECT_EQ(limit, "0.5"); // an empty Track_dist
    EXPECT_EQ(nam, "TR-002");
    EXPECT_EQ(rounam, "TR-4");
    EXPECT_EQ(einh, "km");
    EXPECT_EQ(titel, app::res_txt(4080));
    ASSERT_EQ(jobs.size(), 1U);
    // The caption is the limit and the route name with a space between them. The leading W stands
    // there because the first option is chosen.
    EXPECT_EQ(jobs[0], "W0.5 TR-4");
    EXPECT_EQ(app::ini_read("Standard", "Track_dist"), "0.5");
}

TEST_F(TToR, TheLimitIsReadAsANumber) {
    starten();
    zickzack(4);
    std::vector<std::string>& jobs = job_aufzeichnen();
    struct Fall {
        std::string eingabe, job, ini;
        bool nur_neu;
    };
    // A decimal comma becomes a point and blanks around the number go away, both in the caption
    // and in the ini file. Text without a number gives 0 in the caption, while the ini file keeps
    // it as typed. The second option leaves out the W.
    const std::vector<Fall> faelle = {
        {"0,3", "0.3 TR-1", "0.3", true},
        {" 2 ", "W2 TR-1", "2", false},
        {"x W1 R", "0 TR-1", "x W1 R", true}, // no number: 0, nothing moves into the name
        {"0.25", "W0.25 TR-1", "0.25", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        jobs.clear();
        wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
            d->limit->setText(q(f.eingabe));
            d->erzeug[f.nur_neu ? 1 : 0]->setChecked(true);
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ui::neu_WP_Click(2);
        ASSERT_EQ(jobs.size(), 1U);
        EXPECT_EQ(jobs[0], f.job);
        EXPECT_EQ(app::ini_read("Standard", "Track_dist"), f.ini);
    }
    // The option persists; a negative distance is refused.
    jobs.clear();
    const int piep = boxes_->beeps;
    wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
        // Both values come from the last case of the table, which used 0.25 with the first option.
        EXPECT_TRUE(d->erzeug[0]->isChecked());
        EXPECT_EQ(s8(d->limit->text()), "0.25");
        d->limit->setText(q("-0.5"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(2);
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(boxes_->beeps, piep + 1);
}

TEST_F(TToR, CancelDoesNothing) {
    starten();
    zickzack(4);
    std::vector<std::string>& jobs = job_aufzeichnen();
    // Four ways out without a job: the Cancel button, Escape in the name field, closing the frame,
    // and OK with an empty route of naming, that is with the name field cleared.
    for (int art = 0; art < 4; ++art) {
        SCOPED_TRACE(art);
        wenn_gezeigt<ui::T_to_R>([art](ui::T_to_R* d) {
            if (art == 0) QTest::mouseClick(d->Abbr, Qt::LeftButton);
            else if (art == 1) QTest::keyClick(d->nam, Qt::Key_Escape);
            else if (art == 2) d->close();
            else {
                d->nam->clear();
                QTest::mouseClick(d->OK, Qt::LeftButton);
            }
        });
        ui::neu_WP_Click(2);
    }
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(model::state().route_max, -1);
}

// Every label of the route dialog shows its whole text in the language shown, also after a
// change of language with the dialog loaded: the fields, the unit and the buttons stand
// right of the labels, and everything inside the window.
TEST_F(TToR, TheLabelsShowTheirWholeTextsInEitherLanguage) {
    ui::Form1& f = starten();
    ui::T_to_R& d = ui::T_to_R::instanz();
    // The first pass checks the language the program started in. The last one comes back to it, so
    // that widths set for the other language would be noticed.
    for (int16_t sprache : {0, 1, 0}) {
        SCOPED_TRACE(sprache);
        if (sprache != app::state().sprache) f.sprache_wechseln(sprache);
        EXPECT_EQ(s8(d.Label1->text()), app::res_txt(4140));
        for (QLabel* l : {d.Label3, d.Label_nam, d.Label1}) {
            SCOPED_TRACE(s8(l->text()));
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
            for (QWidget* rechts : {static_cast<QWidget*>(d.Rounam), static_cast<QWidget*>(d.nam),
                                    static_cast<QWidget*>(d.limit), static_cast<QWidget*>(d.einh)})
                if (rechts->geometry().top() < l->geometry().bottom() && rechts->geometry().bottom() > l->geometry().top())
                    EXPECT_GT(rechts->x(), l->geometry().right());
        }
        for (QWidget* w : d.findChildren<QWidget*>())
            if (w->parentWidget() == &d) EXPECT_TRUE(d.rect().contains(w->geometry())) << s8(w->objectName());
    }
}

TEST_F(TToR, TypedNamesAreFilteredForTheReceiver) {
    starten();
    app::state().gps_zeichensatz = 0; // upper-case letters, digits and a few signs
    ui::T_to_R& d = ui::T_to_R::instanz();
    d.nam->clear();
    d.show();
    // The field receives the focus only in an active window, and Return is meant to reach the
    // dialog from this field.
    QApplication::setActiveWindow(&d);
    d.nam->setFocus();
    QTest::keyClicks(d.nam, QStringLiteral("w"));
    // The umlaut comes as the text of the event while the key code is unknown, so the filter has
    // to work from the text. The lower-case w becomes W and the umlaut becomes OE, which gives
    // WOE.
    QKeyEvent oe(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u00f6"));
    QApplication::sendEvent(d.nam, &oe);
    EXPECT_EQ(s8(d.nam->text()), "WOE");
    // Enter is the OK button.
    QTest::keyClick(d.nam, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(s8(d.nam->text()), "WOE");
}

TEST_F(TToR, TheJobMakesTheRouteAndTheOverrunDialogDecides) {
    starten();
    zickzack(8); // nine corners
    app::state().gps_wp_pro_route = 5;
    // Split through the dialog.
    std::string anw;
    wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
        d->limit->setText(q("0.01"));
        d->erzeug[1]->setChecked(true);
        // The second wait is armed before OK is pressed, because the overrun dialog opens while
        // that click is still being handled.
        wenn_gezeigt<ui::T_to_R2>([&](ui::T_to_R2* d2) {
            anw = s8(d2->anw->text());
            EXPECT_EQ(s8(d2->akt[1]->text()), app::res_txt(3090, 2));
            d2->akt[1]->setChecked(true);
            QTest::mouseClick(d2->OK, Qt::LeftButton);
        });
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(2);
    const model::ModelState& m = model::state();
    // Nine waypoints meet a limit of five for one route, and the text names both numbers.
    EXPECT_EQ(anw, app::res_txt(3080, 9, "GPS", 5));
    ASSERT_EQ(m.route_max, 1);
    EXPECT_EQ(model::route_name(m.route[0]), "TR-1");
    EXPECT_EQ(model::route_name(m.route[1]), "TR-1-2");
    // Both parts hold five waypoints although only nine were made: the corner at the split ends
    // the first route and starts the second, so the line has no gap.
    EXPECT_EQ(model::dollar_items(m.route[0].keys).size(), 5U);
    EXPECT_EQ(model::dollar_items(m.route[1].keys).size(), 5U);
    EXPECT_EQ(m.wayp_max, 8);
    EXPECT_EQ(m.wayp[0].name, "TR-001");
    EXPECT_EQ(m.wayp_neu_name, "TR-009");

    // Closed by its frame: the route is kept whole, and the choice is back at its default.
    wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
        wenn_gezeigt<ui::T_to_R2>([&](ui::T_to_R2* d2) {
            EXPECT_TRUE(d2->akt[1]->isChecked()); // the choice persisted
            d2->close();
        });
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(2);
    ASSERT_EQ(m.route_max, 2);
    // Two routes exist by now, so the proposed number is 3. The new waypoints start at index 9,
    // behind the nine of the first run.
    EXPECT_EQ(model::route_name(m.route[2]), "TR-3");
    EXPECT_EQ(model::dollar_items(m.route[2].keys).size(), 9U);
    EXPECT_EQ(m.wayp[9].name, "TR-010");
    EXPECT_TRUE(ui::T_to_R2::instanz().akt[0]->isChecked());
}

// The count under the list follows the rows and marks the route made: the waypoints the run
// added, marked, against all rows, also after a change of language.
TEST_F(TToR, TheCountUnderTheListFollowsTheRouteMade) {
    ui::Form1& f = starten();
    zickzack(4);
    for (int i = 0; i < 5; ++i) wp("P" + std::to_string(i), 46 + i * 0.01, 7);
    model::ModelState& m = model::state();
    // The rows of this list count from one, so this marks the first four of the five waypoints.
    for (long row = 1; row <= 4; ++row) m.Waypl2.set_selected(row, true);
    model::wp_count_show();
    // The timer handler that writes the label is called directly, so the test does not have to
    // wait for the timer.
    f.wayp_big_timer_Timer();
    ASSERT_EQ(s8(f.anz->text()), "4 /5");
    wenn_gezeigt<ui::T_to_R>([&](ui::T_to_R* d) {
        d->limit->setText(q("0.01"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(2);
    ASSERT_EQ(m.route_max, 0);
    const long zeilen = m.Waypl2.Count();
    const long markiert = m.Waypl2.selected_count();
    // These guards make sure that the run added rows and marked more than one, so that the
    // comparison below cannot pass on an empty result.
    ASSERT_GT(zeilen, 5);
    ASSERT_GT(markiert, 1);
    const std::string soll = std::to_string(markiert) + " /" + std::to_string(zeilen);
    f.wayp_big_timer_Timer();
    EXPECT_EQ(s8(f.anz->text()), soll);
    EXPECT_EQ(m.wayp_markiert, markiert);
    for (int16_t sprache : {1, 0}) {
        f.sprache_wechseln(sprache);
        f.wayp_big_timer_Timer();
        EXPECT_EQ(s8(f.anz->text()), soll) << sprache;
    }
}

TEST_F(TToR, AWaypointAtTheCurrentTrackPoint) {
    starten();
    // Point 3 lies three minutes after the start time and has the height 400 + 3, which gives the
    // 403 and the added 180 seconds checked below.
    zickzack(4, 86400 * 9000 + 3600);
    draw::state().akt_trackp = 3;
    wp("TR-001", 46, 7);
    std::string nam, alt, titel;
    wenn_gezeigt<ui::WAYPOINT>([&](ui::WAYPOINT* w) {
        nam = s8(w->nam->text());
        alt = s8(w->alt_feld->text());
        titel = s8(w->windowTitle());
        QTest::mouseClick(w->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(0);
    const model::ModelState& m = model::state();
    EXPECT_EQ(nam, "TR-002");
    EXPECT_EQ(alt, "403");
    EXPECT_EQ(titel, app::res_txt(302));
    ASSERT_EQ(m.wayp_max, 1);
    EXPECT_EQ(m.wayp[1].name, "TR-002");
    // At the point, to the precision of the editor's position texts.
    EXPECT_NEAR(m.wayp[1].lat, draw::state().trackp[3].lat, 200);
    EXPECT_NEAR(m.wayp[1].lon, draw::state().trackp[3].lon, 200);
    EXPECT_EQ(m.wayp[1].alt, 403);
    EXPECT_EQ(m.wayp[1].time, 86400 * 9000 + 3600 + 180);
    EXPECT_EQ(m.wayp_neu_name, "TR-002");

    // Cancelled: nothing is made and there is no current waypoint.
    wenn_gezeigt<ui::WAYPOINT>([&](ui::WAYPOINT* w) { w->Abbr_Click(); });
    ui::neu_WP_Click(0);
    EXPECT_EQ(m.wayp_max, 1);
    // Before the cancelled call the list held two waypoints. It keeps both, but the current index
    // is cleared instead of going back to an earlier waypoint.
    EXPECT_EQ(m.wayp_akt, -1);
}

TEST_F(TToR, AWaypointAtTheMeanOfTheMarkedRange) {
    starten();
    // Two passes through one place, 30 minutes apart, on both sides of the date line.
    draw::DrawState& d = draw::state();
    d.trackp.assign(4, draw::trackp_rec{});
    // A plain mean of these longitudes would be 0, on the far side of the earth. The right place
    // is at 180 degrees, and the check below takes the absolute value because either sign names
    // the same meridian.
    const double lons[4] = {179.9999, -179.9999, 179.9999, -179.9999};
    for (int i = 0; i < 4; ++i) {
        d.trackp[static_cast<size_t>(i)].lat = semis(-20);
        d.trackp[static_cast<size_t>(i)].lon = semis(lons[i]);
        // The offsets are 0, 1, 1802 and 1803 seconds, so the pause between the second and the
        // third point parts the two passes.
        d.trackp[static_cast<size_t>(i)].time = 86400 * 9000 + (i < 2 ? 0 : 1800) + i;
        // Without a height at the points the editor has to show an empty field instead of a
        // number.
        d.trackp[static_cast<size_t>(i)].alt = draw::alt_none;
    }
    d.trackp_max = 3;
    app::state().mark_von = 0;
    app::state().mark_bis = 3;
    std::string alt, dat_type;
    wenn_gezeigt<ui::WAYPOINT>([&](ui::WAYPOINT* w) {
        alt = s8(w->alt_feld->text());
        dat_type = s8(w->dat_type->text());
        QTest::mouseClick(w->OK, Qt::LeftButton);
    });
    ui::neu_WP_Click(1);
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 0);
    EXPECT_EQ(m.wayp[0].name, "TR-001");
    EXPECT_EQ(alt, "");
    EXPECT_NE(dat_type.find('2'), std::string::npos) << dat_type;
    // The time is stored with a negative sign and lies 2 seconds after the start, close to the
    // first pass. The mean over the four points would be 901.5 seconds.
    EXPECT_EQ(m.wayp[0].time, -(86400 * 9000 + 2));
    EXPECT_NEAR(std::fabs(m.wayp[0].lon / semi), 180.0, 1e-3);
    EXPECT_NEAR(m.wayp[0].lat / semi, -20, 1e-6);
    EXPECT_TRUE(model::wp_lv_selected(0));

    // An empty or reversed range beeps.
    app::state().mark_von = 3;
    app::state().mark_bis = 1;
    const int piep = boxes_->beeps;
    ui::neu_WP_Click(1);
    EXPECT_EQ(boxes_->beeps, piep + 1);
    EXPECT_EQ(m.wayp_max, 0);
}

} // namespace
