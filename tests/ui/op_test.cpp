// The operations window and the job dispatch: jobs run through the real op window offscreen
// (progress, abort from the button while the job lets events run, restart, the "OK"
// result, refused second requests), the dispatch table, placement, the progress circle and
// the status window op2.
#include <QApplication>
#include <QScreen>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/jobs.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/link_counter.h"
#include "support/scripted_boxes_fixture.h"
#include "ui/main/form1.h"
#include "ui/main/op.h"
#include "ui/main/op2.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "support/temp_dir.h"

namespace {

constexpr double pi = std::numbers::pi;

// Fresh job state and texts; every entry of the table is put back after the test.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        for (const app::JobEntry& e : app::job_tabelle()) saved_[e.code] = e.run;
        app::set_job_pause([this](int ms) { pausen_.push_back(ms); });
    }
    void TearDown() override {
        for (auto& [code, fn] : saved_) app::register_job(code, fn);
        app::set_job_pause([](int ms) { platform::Sleep(ms); });
        app::reset_jobs();
    }

    testsupport::ScriptedBoxesScope boxes_;
    testsupport::LinkCounter link_;
    std::map<std::string, app::JobFn> saved_;
    std::vector<int> pausen_;
};

// The same with the real windows installed.
class OpWindowTest : public JobTest {
protected:
    void SetUp() override {
        JobTest::SetUp();
        windows_ = std::make_unique<ui::JobWindowsScope>();
    }
    void TearDown() override {
        windows_.reset();
        JobTest::TearDown();
    }
    ui::op& op() { return windows_->window(); }
    ui::op2& op2() { return windows_->status(); }

    std::unique_ptr<ui::JobWindowsScope> windows_;
};

// Lets events run until the condition holds; a bounded number of rounds, no clock.
bool pump_until(const std::function<bool()>& cond) {
    for (int i = 0; i < 10000 && !cond(); ++i) platform::DoEvents();
    return cond();
}

TEST_F(JobTest, TheTableHasOneEntryPerCodeInTheDispatchOrder) {
    struct Row {
        const char* code;
        bool link;
        int16_t fenster;
    };
    const Row expected[] = {
        {"FOT", false, -1}, {"W_O", false, 1}, {"W_C", false, 1}, {"T_O", false, 2},
        {"T_C", false, 2},  {"DRU", false, -1}, {"SOR", false, 1}, {"ZEI", false, 3},
        {"ZBE", false, -1}, {"W_L", true, 1},  {"W_S", true, 1},  {"R_L", true, 1},
        {"T_L", true, 2},   {"T_S", true, 2},  {"COM", true, 1},  {"T_R", false, 2},
        {"CLE", false, -1}, {"FIL", false, 1},  {"W_E", false, 1},
    };
    const auto& t = app::job_tabelle();
    ASSERT_EQ(t.size(), std::size(expected));
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(t[i].code, expected[i].code);
        EXPECT_EQ(t[i].link_schliessen, expected[i].link);
        EXPECT_EQ(t[i].fenster, expected[i].fenster);
        EXPECT_EQ(t[i].akt_behalten, t[i].code == "COM");
        // The range redraw shows no result, the paste its summary in a box of its own.
        EXPECT_EQ(t[i].op2_behalten, t[i].code == "ZBE" || t[i].code == "W_E");
    }
    EXPECT_THROW(app::register_job("XYZ", [](const std::string&) {}), platform::Error);
}

// Every code run headless with a recording job: parameter, link closing, job_fenster, and
// akt emptied (all but COM) before the job runs.
TEST_F(JobTest, EachCodeRunsItsJobClosesTheLinkAndSetsTheWindow) {
    for (const app::JobEntry& e : app::job_tabelle()) {
        SCOPED_TRACE(e.code);
        std::string param_seen = "-", akt_seen = "-";
        int16_t fenster_seen = -9;
        app::register_job(e.code, [&](const std::string& p) {
            param_seen = p;
            akt_seen = app::jobs().akt;
            fenster_seen = app::jobs().job_fenster;
        });
        app::jobs().job_fenster = 7;
        app::jobs().umbenannt_alt = "A$";
        app::jobs().umbenannt_neu = "B$";
        const int closed_before = link_.schliessungen;
        app::jobs().akt = e.code + " 5";
        app::op_show_modal();
        EXPECT_EQ(param_seen, " 5");
        EXPECT_EQ(akt_seen, e.code == "COM" ? "COM 5" : "");
        EXPECT_EQ(link_.schliessungen - closed_before, e.link_schliessen ? 1 : 0);
        EXPECT_EQ(app::jobs().job_fenster, e.fenster >= 0 ? e.fenster : 7);
        // W_L names the main window already while it runs.
        EXPECT_EQ(fenster_seen, e.code == "W_L" ? 1 : 7);
        EXPECT_EQ(app::jobs().umbenannt_alt, "");
        EXPECT_EQ(app::jobs().umbenannt_neu, "");
    }
}

// Every job that closes the link afterwards first frees the port (the live position lets it
// go); the others leave it alone, and a request refused while a job runs frees nothing.
TEST_F(JobTest, AReceiverJobFreesThePortBeforeItRuns) {
    int freigaben = 0;
    app::PortFreiFn vorher = app::set_port_freigeben([&] { ++freigaben; });
    for (const app::JobEntry& e : app::job_tabelle()) {
        SCOPED_TRACE(e.code);
        freigaben = 0;
        int beim_lauf = -1;
        app::register_job(e.code, [&](const std::string&) { beim_lauf = freigaben; });
        app::job_starten(e.code + " 1");
        EXPECT_EQ(beim_lauf, e.link_schliessen ? 1 : 0);
        EXPECT_EQ(freigaben, beim_lauf);
    }
    freigaben = 0;
    bool zweiter = false;
    app::register_job("SOR", [&](const std::string&) { zweiter = app::job_starten("W_L"); });
    app::job_starten("SOR 1");
    EXPECT_FALSE(zweiter);
    EXPECT_EQ(freigaben, 0);
    app::set_port_freigeben(std::move(vorher));
}

TEST_F(JobTest, EmptyOkAndUnknownCaptions) {
    app::HeadlessJobWindows& h = app::headless_job_windows();
    for (const char* caption : {"", "OK"}) {
        SCOPED_TRACE(caption);
        app::jobs().akt = caption;
        app::job_dispatch();
        EXPECT_EQ(h.hides, 0);
        EXPECT_EQ(h.platziert_fuer, "");
        EXPECT_EQ(app::jobs().akt, caption);
    }
    app::jobs().akt = "XYZ1";
    app::job_dispatch();
    EXPECT_EQ(h.hides, 1);
    EXPECT_EQ(h.platziert_fuer, "XYZ1");
    EXPECT_EQ(app::jobs().akt, "XYZ1"); // an unknown code runs nothing
}

TEST_F(JobTest, AJobNotInThisBuildSaysSo) {
    app::register_job("FOT", nullptr);
    boxes_->answer(platform::vbOK);
    app::job_starten("FOTS");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find("FOT"), std::string::npos);
    EXPECT_EQ(boxes_->asked[0].text.find("Missing text"), std::string::npos);
}

TEST_F(JobTest, AnErrorIsShownWithTheCaptionAndStillClosesTheLink) {
    app::register_job("T_L", [](const std::string&) { throw platform::Error("Port busy"); });
    app::jobs().umbenannt_alt = "X$";
    boxes_->answer(platform::vbOK);
    app::job_starten("T_L");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "Port busy in op/form_activate/");
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(link_.schliessungen, 1);
    EXPECT_EQ(app::headless_job_windows().hides, 1);
    EXPECT_EQ(app::jobs().umbenannt_alt, "");
    EXPECT_FALSE(app::jobs().job_laeuft);
    // The next job runs normally.
    bool ran = false;
    app::register_job("SOR", [&](const std::string&) { ran = true; });
    app::job_starten("SOR 1");
    EXPECT_TRUE(ran);
}

TEST_F(JobTest, Parameters) {
    EXPECT_EQ(app::job_param_int32(" 5"), 5);
    EXPECT_EQ(app::job_param_int32(""), 0);
    EXPECT_EQ(app::job_param_int16("12.5"), 12);
    EXPECT_EQ(app::job_param_int16(" 13.5x"), 14);
    EXPECT_THROW(app::job_param_int16("40000"), platform::Overflow);
    const app::ZbeParameter z = app::zbe_parameter(" 2 10 200");
    EXPECT_EQ(z.modus, 2);
    EXPECT_EQ(z.von, 10);
    EXPECT_EQ(z.bis, 200);
    const app::ZbeParameter leer = app::zbe_parameter("");
    EXPECT_EQ(leer.modus, 0);
    EXPECT_EQ(leer.bis, 0);
}

TEST_F(JobTest, SendingWaypointsAndRoutes) {
    struct Case {
        const char* what;
        bool w, r, w_fails;
        bool w_sent, r_sent;
        const char* op2_text;
    };
    const Case cases[] = {
        {"nothing chosen", false, false, false, false, false, "Nothing chosen to send."},
        {"waypoints fail", true, true, true, true, false, ""},
        {"both sent", true, false, false, true, true, ""},
        {"routes only", false, true, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pausen_.clear();
        bool w_sent = false, r_sent = false;
        app::register_job("W_S", [&](const std::string&) {
            app::job_W_S(c.w, c.r, [&] { w_sent = true; return c.w_fails; },
                         [&] { r_sent = true; });
        });
        const int closed = link_.schliessungen;
        app::job_starten("W_S");
        EXPECT_EQ(w_sent, c.w_sent);
        EXPECT_EQ(r_sent, c.r_sent);
        EXPECT_EQ(pausen_, c.r_sent ? std::vector<int>{500} : std::vector<int>{});
        EXPECT_EQ(app::headless_job_windows().op2_anz, c.op2_text);
        EXPECT_EQ(link_.schliessungen, closed + 1);
    }
}

TEST_F(JobTest, ProgressCircleSectors) {
    using S = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        std::vector<float> calls;
        S expected; // sectors drawn by the last call
    };
    const Case cases[] = {
        {"0.01 then 0.5: first and second quarter", {0.01f, 0.5f},
         {{-0.0001, -pi / 2}, {2 * pi * (0.5 - 1.25), -2 * pi}}},
        {"0.252: only the first quarter", {0.252f}, {{-0.0001, -pi / 2}}},
        {"3 counts as the whole circle", {3.0f}, {{-0.0001, -pi / 2}, {-pi / 2, -2 * pi}}},
        {"first quarter not drawn twice", {0.3f, 0.5f}, {{2 * pi * (0.5 - 1.25), -2 * pi}}},
        {"0.1: a sector from 12 o'clock", {0.1f}, {{2 * pi * (0.1 - 0.25), -pi / 2}}},
        {"0.01 starts a new circle", {0.3f, 0.01f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::reset_jobs();
        app::HeadlessJobWindows& h = app::headless_job_windows();
        for (float f : c.calls) {
            h.sektoren.clear();
            app::fortschritt_kreis(f);
        }
        ASSERT_EQ(h.sektoren.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(h.sektoren[i].start, c.expected[i].first, 1e-6);
            EXPECT_NEAR(h.sektoren[i].end, c.expected[i].second, 1e-6);
        }
    }
}

TEST(OpPlacement, OverTheStartingWindow) {
    const QSize s(300, 100);
    const QRect form1(100, 50, 800, 600), panel(1000, 20, 400, 900), drawing(0, 0, 900, 700);
    struct Case {
        const char* caption;
        bool have_panel, have_drawing;
        QPoint expected;
    };
    const Case cases[] = {
        {"T_O", true, true, {1100, 20}},       // top right corner of the panel
        {"T_R W 5", true, true, {1100, 20}},
        {"ZEI 0", true, true, {300, 350}},     // centred, at half the drawing's height
        {"ZBE 1 2 3", true, true, {1050, 470}},// centred over the panel, 6700 twips down
        {"W_O", true, true, {600, 50}},        // top right corner of the main window
        {"tOK", true, true, {600, 50}},        // only a capital T is the panel's
        {"T_O", false, true, {600, 50}},       // no panel: the main window's rule
        {"ZEI 1", true, false, {600, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto p = ui::op::platz(c.caption, s, form1, c.have_panel ? std::optional(panel) : std::nullopt,
                               c.have_drawing ? std::optional(drawing) : std::nullopt, 450);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.expected);
    }
    EXPECT_FALSE(ui::op::platz("W_O", s, std::nullopt, std::nullopt, std::nullopt, 450).has_value());
}

// The operations window and the status window with a job's result belong to the window the
// job was started from, so that a window system keeps them in front of it: a window shown or
// raised during the job (the drawing control panel that opens a handed-over track) does not
// cover the result. A job of a hidden window belongs to the main window. The range redraw,
// which shows no result, leaves the status window with the owner of the result it shows.
TEST_F(OpWindowTest, TheJobsWindowsStandInFrontOfTheWindowThatStartedIt) {
    QWidget form1, panel, zeichnung;
    form1.setObjectName("Form1");
    panel.setObjectName("zeich_st");
    zeichnung.setObjectName("zeich");
    form1.setGeometry(20, 40, 340, 240);
    panel.setGeometry(480, 60, 300, 500);
    for (QWidget* w : {&form1, &panel, &zeichnung}) w->show();
    struct Case {
        const char* caption;
        bool panel_shown;
        QWidget* start;
        QWidget* op2_start;
    };
    const Case cases[] = {
        {"T_O", true, &panel, &panel},         {"ZEI 0", true, &zeichnung, &zeichnung},
        {"W_O", true, &form1, &form1},         {"ZBE 1 2 3", true, &panel, &form1},
        {"T_O", false, &form1, &form1},        {"T_O", true, &panel, &panel},
    };
    QWindow* op_besitzer = nullptr;
    QRect op_rahmen;
    bool op2_sichtbar = false;
    for (const char* code : {"T_O", "ZEI", "W_O", "ZBE"})
        app::register_job(code, [&](const std::string&) {
            op_besitzer = op().windowHandle()->transientParent();
            op_rahmen = op().frameGeometry();
            op2_sichtbar = op2().isVisible();
            app::op2_anz("read");
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.panel_shown ? "" : ", panel hidden"));
        panel.setVisible(c.panel_shown);
        op_besitzer = nullptr;
        op2_sichtbar = false;
        app::job_windows().op2_show();
        app::job_starten(c.caption);
        EXPECT_EQ(op_besitzer, c.start->windowHandle());
        // A track job stands at the top right of the window that started it (a hidden
        // panel's place counts for nothing).
        if (c.caption[0] == 'T')
            EXPECT_EQ(op_rahmen.topRight(), c.start->frameGeometry().topRight());
        EXPECT_TRUE(op2_sichtbar);
        ASSERT_TRUE(op2().windowHandle());
        EXPECT_EQ(op2().windowHandle()->transientParent(), c.op2_start->windowHandle());
        EXPECT_TRUE(op2().isVisible());
        EXPECT_EQ(platform::from_qstring(op2().anz->text()), "read");
    }
    app::job_windows().op2_hide();
}

TEST_F(OpWindowTest, AJobRunsModallyWithProgressAndTheOkResult) {
    ui::Form1 form1;
    form1.move(100, 100); // its frame and the job's windows inside the area
    form1.show();
    bool modal_during_job = false, op2_shown = false;
    std::string anz_seen;
    float breite = 0, hoehe = 0;
    app::register_job("W_C", [&](const std::string& p) {
        modal_during_job = QApplication::activeModalWidget() == &op() && op().isVisible();
        breite = app::jobs().op_breite;
        hoehe = app::jobs().op_hoehe;
        app::op_anz("step 1 of 2");
        anz_seen = platform::from_qstring(op().anz->toPlainText());
        app::op_balken(0.5f);
        app::fortschritt_kreis(0.6f);
        app::op2_anz("written");
        if (p == "WA") app::jobs().akt = "OK";
    });
    app::job_windows().op2_show();
    op2_shown = op2().isVisible();
    EXPECT_TRUE(app::job_starten("W_CWA"));
    EXPECT_TRUE(modal_during_job);
    EXPECT_TRUE(op2_shown);
    EXPECT_EQ(anz_seen, "step 1 of 2");
    EXPECT_NEAR(breite, op().op_inner_width(), 0.01);
    EXPECT_GT(hoehe, 0);
    EXPECT_FALSE(op().isVisible());
    EXPECT_FALSE(app::jobs().op_sichtbar);
    EXPECT_EQ(app::jobs().akt, "OK");
    EXPECT_EQ(app::jobs().job_fenster, 1);
    EXPECT_EQ(platform::from_qstring(op2().anz->text()), "written");
    // op went to the main window's top right corner, op2 to the same place.
    EXPECT_EQ(op().frameGeometry().topRight().x(), form1.frameGeometry().topRight().x());
    EXPECT_EQ(op2().pos(), op().pos());
    // The drawing was cleared at the end.
    QImage img = op().zeichnung().toImage();
    bool leer = true;
    for (int y = 0; y < img.height() && leer; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) {
                leer = false;
                break;
            }
    EXPECT_TRUE(leer);

    // Without "OK" the starter sees a failure; the job window runs again (restart of op).
    EXPECT_FALSE(app::job_starten("W_CW"));
    EXPECT_EQ(app::jobs().akt, "");
    EXPECT_EQ(platform::from_qstring(op2().anz->text()), "written");
}

// A receiver job that takes the port from a running live position says so in the status
// window's first line, above its result; a receiver job while none runs, and a job that
// does not take the port, say nothing of it. The next job's status starts without it.
TEST_F(OpWindowTest, AReceiverJobThatEndsTheLivePositionSaysSoAboveItsResult) {
    bool& live = app::state().zeich_einst.akt_pos_aktiv;
    app::PortFreiFn vorher = app::set_port_freigeben([&] { live = false; });
    struct Fall {
        const char* code;
        bool live_laeuft;
        bool hinweis;
    };
    const Fall faelle[] = {{"W_L", true, true}, {"T_L", true, true}, {"W_L", false, false}, {"SOR", true, false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.code) + (f.live_laeuft ? " during a live run" : ""));
        live = f.live_laeuft;
        std::string hinweis_im_lauf;
        app::register_job(f.code, [&](const std::string&) {
            hinweis_im_lauf = app::job_windows().op2_hinweis_text();
            app::op2_anz("Read: 3 waypoints");
        });
        app::job_windows().op2_show();
        app::job_starten(std::string(f.code) + " 1");
        const std::string erwartet = f.hinweis ? app::res_txt(app::txt_live_beendet) : std::string();
        EXPECT_EQ(hinweis_im_lauf, erwartet);
        EXPECT_EQ(platform::from_qstring(op2().hinweis->text()), erwartet);
        EXPECT_EQ(platform::from_qstring(op2().anz->text()), "Read: 3 waypoints");
        EXPECT_EQ(op2().hinweis->isVisible(), f.hinweis);
        if (f.hinweis) {
            EXPECT_FALSE(erwartet.empty());
            // The first line, and the window tall enough for it and the result.
            EXPECT_LT(op2().hinweis->geometry().bottom(), op2().anz->geometry().top());
            EXPECT_LE(op2().anz->geometry().bottom(), op2().height());
        }
        live = false;
    }
    app::job_windows().op2_hide();
    app::set_port_freigeben(std::move(vorher));
}

TEST_F(OpWindowTest, TheProgressBarIsDrawnOnTheWindow) {
    int filled_left = 0, filled_right = 0;
    app::register_job("DRU", [&](const std::string&) {
        app::op_balken(0.5f);
        QImage img = op().zeichnung().toImage();
        const int y = img.height() / 2;
        filled_left = qAlpha(img.pixel(img.width() / 4, y));
        filled_right = qAlpha(img.pixel(img.width() * 3 / 4, y));
    });
    app::job_starten("DRU");
    EXPECT_NE(filled_left, 0);
    EXPECT_EQ(filled_right, 0);
}

TEST_F(OpWindowTest, TheWindowShowsItsButtonAndTextBoxBeforeTheJobRuns) {
    // A job that lets no events run for a while (a short drawing pass) still finds the
    // window painted on the screen: what the screen shows of it at the job's first step is
    // its own picture, not the uninitialised or black area of a window never painted.
    ui::Form1 form1;
    form1.move(100, 100);
    form1.show();
    QImage schirm, selbst;
    app::register_job("SOR", [&](const std::string&) {
        QScreen* screen = op().windowHandle() ? op().windowHandle()->screen() : QGuiApplication::primaryScreen();
        schirm = screen->grabWindow(op().winId()).toImage();
        selbst = op().grab().toImage();
    });
    app::job_starten("SOR 1");
    ASSERT_FALSE(selbst.isNull());
    ASSERT_EQ(schirm.size(), selbst.size());
    // The cancel button with its caption, the text box and the window's background between.
    const QRect abbr = op().Abbr->geometry();
    const QRect anz = op().anz->geometry();
    const QPoint hintergrund(anz.left() / 2, anz.top() / 2);
    for (const QPoint& p : {abbr.center(), QPoint(abbr.left() + 3, abbr.center().y()), anz.center(), hintergrund})
        EXPECT_EQ(schirm.pixelColor(p), selbst.pixelColor(p)) << p.x() << "," << p.y();
    EXPECT_EQ(schirm.pixelColor(hintergrund), op().palette().color(QPalette::Window));
    int caption = 0;
    for (int y = abbr.top(); y <= abbr.bottom(); ++y)
        for (int x = abbr.left(); x <= abbr.right(); ++x)
            if (schirm.pixelColor(x, y) != schirm.pixelColor(abbr.center().x(), abbr.top() + 3)) ++caption;
    EXPECT_GT(caption, 20) << "the button's caption and edge on the screen";
}

TEST_F(OpWindowTest, AbortButtonWhileTheJobLetsEventsRun) {
    int steps = 0;
    std::string anz_after_second_press;
    app::register_job("SOR", [&](const std::string&) {
        QTimer::singleShot(0, &op(), [&] { QTest::mouseClick(op().Abbr, Qt::LeftButton); });
        while (app::jobs().job_abbruch == 0 && steps < 10000) {
            ++steps;
            platform::DoEvents();
        }
        // A second press while the flag is set shows the wait notice.
        op().Abbr->click();
        anz_after_second_press = platform::from_qstring(op().anz->toPlainText());
    });
    app::job_starten("SOR 2");
    EXPECT_LT(steps, 10000);
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    EXPECT_EQ(anz_after_second_press, "Please wait ...");
    EXPECT_FALSE(op().isVisible());
}

TEST_F(OpWindowTest, RestartButtonAndTheFlagSetByTheJob) {
    int16_t seen = 0;
    app::register_job("ZEI", [&](const std::string&) {
        app::job_windows().set_neu_visible(true);
        QTimer::singleShot(0, &op(), [&] { op().neu->click(); });
        pump_until([] { return app::jobs().job_abbruch != 0; });
        seen = app::jobs().job_abbruch;
        app::job_windows().set_neu_visible(false);
    });
    app::job_starten("ZEI 0");
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(app::jobs().job_fenster, 3);
    // The next job starts with the flag cleared again.
    int16_t at_start = -1;
    app::register_job("T_R", [&](const std::string&) {
        at_start = app::jobs().job_abbruch;
        app::jobs().job_abbruch = 1; // a job that stops itself
    });
    app::job_starten("T_R 20");
    EXPECT_EQ(at_start, 0);
    EXPECT_EQ(app::jobs().job_fenster, 2);
}

TEST_F(OpWindowTest, RequestsWhileAJobRunsAreRefused) {
    int zei_runs = 0;
    bool second = true, dispatch_again_ran = false;
    app::register_job("ZEI", [&](const std::string&) { ++zei_runs; });
    app::register_job("T_O", [&](const std::string&) {
        // A redraw request and an activation of op during the job change nothing.
        second = app::job_starten("ZEI 0");
        app::jobs().akt = "ZEI 0";
        app::op_show_modal();
        op().Form_Activate();
        dispatch_again_ran = zei_runs > 0;
    });
    app::job_starten("T_O");
    EXPECT_FALSE(second);
    EXPECT_FALSE(dispatch_again_ran);
    EXPECT_EQ(zei_runs, 0);
    EXPECT_EQ(app::jobs().akt, ""); // the refused request does not wait for later
    EXPECT_EQ(app::jobs().job_fenster, 2);
    // op does not show for an empty caption or "OK" (nothing would ever hide it).
    for (const char* c : {"", "OK"}) {
        app::jobs().akt = c;
        EXPECT_TRUE(app::op_show_modal());
        EXPECT_FALSE(op().isVisible());
    }
}

TEST_F(OpWindowTest, EscapeAndCloseDoNotEndARunningJob) {
    bool visible_after = false;
    app::register_job("FIL", [&](const std::string&) {
        QTest::keyClick(&op(), Qt::Key_Escape);
        op().close();
        platform::DoEvents();
        visible_after = op().isVisible();
    });
    app::job_starten("FIL10\t0");
    EXPECT_TRUE(visible_after);
    EXPECT_FALSE(op().isVisible());
}

TEST_F(OpWindowTest, StatusWindowClosing) {
    double now = 100;
    op2().clock = [&] { return now; };
    struct Case {
        const char* what;
        std::vector<std::pair<char, double>> moves; // 'a' over anz, 'f' over the window; time
        bool closed;
    };
    const Case cases[] = {
        {"one movement stays", {{'f', 100}}, false},
        {"two within a second close", {{'f', 100}, {'f', 100.5}}, true},
        {"two a second apart stay", {{'f', 100}, {'f', 101.5}}, false},
        {"the two places count apart", {{'f', 100}, {'a', 100.5}}, false},
        {"two over the label close", {{'a', 200}, {'a', 200.9}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::op2 w;
        w.clock = [&] { return now; };
        w.show();
        app::jobs().job_fenster = 2;
        for (auto [where, t] : c.moves) {
            now = t;
            if (where == 'a') w.anz_MouseMove();
            else w.Form_MouseMove();
        }
        EXPECT_EQ(!w.isVisible(), c.closed);
        EXPECT_EQ(app::jobs().job_fenster, c.closed ? 0 : 2);
    }
    ui::op2 w;
    w.show();
    app::jobs().job_fenster = 3;
    QTest::keyClick(w.OK, Qt::Key_A);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app::jobs().job_fenster, 0);
    EXPECT_EQ(w.OK->text(), QString("OK"));
    // Return and Escape close it wherever the focus is, and a shown window has its button
    // focused for the keys.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        ui::op2 s;
        s.show();
        s.anz->setFocusPolicy(Qt::StrongFocus);
        s.anz->setFocus();
        QTest::keyClick(&s, key);
        EXPECT_FALSE(s.isVisible()) << key;
    }
    ui::op2 s;
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(s.focusWidget(), s.OK);
}

// A range redraw has no result of its own: the result still shown stays whole where it is
// (another job empties it and takes the status window along).
TEST_F(OpWindowTest, ARangeRedrawLeavesTheResultShownBeforeIt) {
    ui::Form1 form1;
    form1.move(100, 100); // its frame and the job's windows inside the area
    form1.show();
    struct Fall {
        const char* code;
        bool behalten;
    };
    for (const Fall f : {Fall{"ZBE 1 0 0", true}, Fall{"ZEI0", false}, Fall{"T_O", false}}) {
        SCOPED_TRACE(f.code);
        app::register_job("W_L", [](const std::string&) {
            app::op2_anz("Read: 3 waypoints");
            app::op2_anz2("second line");
            app::job_windows().op2_hoehe_mal(1.7f);
        });
        app::job_windows().op2_show();
        app::job_starten("W_L");
        QApplication::processEvents();
        const QPoint platz = op2().pos();
        const int hoehe = op2().height();
        op2().move(platz + QPoint(30, 40)); // the user moved it
        bool lief = false;
        app::register_job(platform::Left(f.code, 3), [&](const std::string&) { lief = true; });
        app::job_starten(f.code);
        QApplication::processEvents();
        EXPECT_TRUE(lief);
        EXPECT_TRUE(op2().isVisible());
        const std::string erste = platform::from_qstring(op2().anz->text());
        const std::string zweite = platform::from_qstring(op2().anz2->text());
        if (f.behalten) {
            EXPECT_EQ(erste, "Read: 3 waypoints");
            EXPECT_EQ(zweite, "second line");
            EXPECT_EQ(op2().pos(), platz + QPoint(30, 40));
            EXPECT_EQ(op2().height(), hoehe);
        } else {
            EXPECT_EQ(erste, "");
            EXPECT_EQ(zweite, "");
            EXPECT_EQ(op2().pos(), op().pos());
        }
        app::job_windows().op2_hide();
    }
}

// The job's windows stand at their places over the starting window where their frames fit
// there; otherwise each window's frame, at its own size, is kept inside the available area:
// beside a panel at the area's corners, on a screen too small for the main window's place,
// and a status window grown by a long result.
TEST_F(OpWindowTest, TheJobsWindowsStayWhereTheyFitElseInsideTheArea) {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget form1, panel;
    form1.setObjectName("Form1");
    panel.setObjectName("zeich_st");
    form1.resize(640, 419);
    panel.resize(300, 500);
    form1.show();
    panel.show();
    QApplication::processEvents();
    const QSize f1 = form1.frameGeometry().size(), pa = panel.frameGeometry().size();
    struct Fall {
        const char* name;
        const char* caption;
        QPoint form1_ecke, panel_ecke; // the frames' top left
        float op2_mal;                 // the job makes the status window this much taller
        bool op_bleibt, op2_bleibt;    // the window stands at its place over the starting window
        bool rechts, unten;            // ... else ends at the area's right or bottom edge
    };
    const Fall faelle[] = {
        {"panel at the area's top left, a track job with a long result", "T_O", a.topLeft(), a.topLeft(), 1.7f,
         true, true, false, false},
        {"panel at the area's top right", "T_O", a.topLeft(), QPoint(a.right() + 1 - pa.width(), a.top()), 1.7f,
         true, true, false, false},
        {"panel at the area's bottom left, a range redraw", "ZBE 1 2 3", a.topLeft(),
         QPoint(a.left(), a.bottom() + 1 - pa.height()), 1, false, true, false, true},
        {"main window past the area's right edge", "W_O", QPoint(a.right() - f1.width() / 2, a.top() + 40),
         a.topLeft(), 1, false, false, true, false},
        {"main window low, a long result", "W_O", QPoint(a.right() + 1 - f1.width(), a.bottom() - 150), a.topLeft(),
         2.5f, true, false, false, true},
    };
    QRect op_rahmen;
    float mal = 1;
    for (const char* code : {"T_O", "W_O", "ZBE"})
        app::register_job(code, [&](const std::string&) {
            op_rahmen = op().frameGeometry();
            app::op2_anz("Read: 200 track points");
            app::op2_anz2("The file also holds waypoints.");
            if (mal != 1) app::job_windows().op2_hoehe_mal(mal);
        });
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        form1.move(f.form1_ecke);
        panel.move(f.panel_ecke);
        QApplication::processEvents();
        // The status window shows an earlier result at the area's top left.
        app::job_windows().op2_show();
        op2().move(a.topLeft());
        QApplication::processEvents();
        const QRect op2_vorher = op2().frameGeometry();
        mal = f.op2_mal;
        app::job_starten(f.caption);
        QApplication::processEvents();
        const std::optional<QPoint> platz =
            ui::op::platz(f.caption, op_rahmen.size(), form1.frameGeometry(), panel.frameGeometry(), std::nullopt,
                          ui::px_from_twips(&op(), 6700));
        ASSERT_TRUE(platz.has_value());
        EXPECT_TRUE(a.contains(op_rahmen)) << op_rahmen.x() << "," << op_rahmen.y();
        if (f.op_bleibt) EXPECT_EQ(op_rahmen.topLeft(), *platz);
        const QRect r2 = op2().frameGeometry();
        ASSERT_TRUE(op2().isVisible());
        EXPECT_TRUE(a.contains(r2)) << r2.x() << "," << r2.y() << " " << r2.width() << "x" << r2.height();
        if (f.caption[0] == 'Z') {
            EXPECT_EQ(r2, op2_vorher); // a range redraw leaves the status window as it is
        } else if (f.op2_bleibt) {
            EXPECT_EQ(r2.topLeft(), *platz);
        }
        if (f.rechts) {
            EXPECT_EQ(op_rahmen.right(), a.right());
            EXPECT_EQ(r2.right(), a.right());
        }
        if (f.unten && f.caption[0] == 'Z') EXPECT_EQ(op_rahmen.bottom(), a.bottom());
        if (f.unten && f.caption[0] != 'Z') EXPECT_EQ(r2.bottom(), a.bottom());
        app::job_windows().op2_hide();
    }
}

TEST_F(OpWindowTest, TheStatusWindowGrowsForATextThatWraps) {
    ui::op2& w = op2();
    // A short line: at least the designed height.
    app::job_windows().set_op2_anz("OK.");
    app::job_windows().op2_show();
    QApplication::processEvents();
    EXPECT_GE(w.height(), w.op2_hoehe());
    const int hoehe = w.height();
    // A result that wraps over several lines is shown whole: each label gets the height its
    // text needs at its width.
    const std::string lang = "Gedruckt. Seiten:12, Waypoints:1234, Routen:56, and a few more words that wrap";
    app::job_windows().set_op2_anz(lang);
    app::job_windows().set_op2_anz2(lang);
    QApplication::processEvents();
    EXPECT_GT(w.height(), hoehe);
    for (QLabel* l : {w.anz, w.anz2}) {
        ASSERT_GT(l->heightForWidth(l->width()), l->fontMetrics().height()) << "the text wraps";
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
    }
    EXPECT_GE(w.OK->geometry().bottom(), w.anz2->geometry().bottom());
    EXPECT_LE(w.OK->geometry().bottom(), w.height());
    // Resetting to the designed height keeps the text readable.
    app::job_windows().op2_hoehe_zuruecksetzen();
    QApplication::processEvents();
    EXPECT_GE(w.anz->height(), w.anz->heightForWidth(w.anz->width()));
    app::job_windows().op2_hide();
}

TEST_F(OpWindowTest, ClearingTheListRowsCannotBeAborted) {
    for (int32_t n : {999, 1000}) {
        SCOPED_TRACE(n);
        model::reset_state();
        model::ModelState& m = model::state();
        for (int32_t i = 0; i <= n; ++i) m.Waypl2.Add("I" + std::to_string(i), "WP" + std::to_string(i));
        m.wayp_max = n;
        m.wayp.resize(static_cast<size_t>(n) + 1);
        app::jobs().job_fenster = 3;
        app::job_starten("CLE");
        EXPECT_EQ(m.Waypl2.Count(), 0);
        EXPECT_EQ(m.wayp_max, n); // the waypoints themselves stay for the caller to reset
        EXPECT_EQ(app::jobs().job_fenster, 3);
    }
    // While the job runs Abbr is hidden and the wait notice shows.
    std::string anz_seen;
    bool abbr_seen = true;
    app::JobFn cle = app::register_job("CLE", nullptr);
    app::register_job("CLE", [&](const std::string& p) {
        cle(p);
        anz_seen = op().anz_text();
        abbr_seen = op().abbr_visible();
    });
    app::job_starten("CLE");
    EXPECT_EQ(anz_seen, "Please wait ...");
    EXPECT_FALSE(abbr_seen);
    model::reset_state();
}

TEST_F(OpWindowTest, ButtonTexts) {
    EXPECT_EQ(op().Abbr->text(), QString("Cancel"));
    EXPECT_EQ(op().neu->text(), QString("Restart"));
    EXPECT_FALSE(op().neu->isVisibleTo(&op()));
    EXPECT_TRUE(op().anz->isReadOnly());
}

TEST_F(OpWindowTest, TheButtonsFollowALanguageChosenLater) {
    // The job windows are made at start, before the language is chosen.
    testsupport::TempDir d;
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", d.file("pelmoro.res"), true);
    testsupport::CurrentFolderScope hier(d.path());
    app::state().sprache = 1;
    ui::forms_sprache();
    EXPECT_EQ(platform::from_qstring(op().Abbr->text()), app::res_txt(2350));
    EXPECT_NE(op().Abbr->text(), QString("Cancel"));
    EXPECT_EQ(platform::from_qstring(op2().OK->text()), app::res_txt(30));
    app::state().sprache = 0;
    app::res_txt(30);
}

} // namespace
