// The map menu's best-map count and placement options, the web map switch and the live page
// buttons of the drawing control panel; the lookup of the browser's rendering surface.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "engine/web_karte.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/drawing/web_ansicht.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_karte.h"
#include "zeich_st_fixture.h"

namespace {

class ZeichStWeb : public zeichsttest::ZeichStBasis {
protected:
    void SetUp() override {
        ZeichStBasis::SetUp();
        engine::reset_web_karte();
        boxes->on_unexpected = nullptr;
        // A drawing window left by an earlier test (also one no longer the program's own, after
        // a test made another) may carry the mark that it has no browser (as the root user)
        // and that this was said: each test starts without one.
        zeich_fenster_weg();
    }
    void TearDown() override {
        scope.reset();
        zeich_fenster_weg();
        engine::reset_web_karte();
        ZeichStBasis::TearDown();
    }
    static void zeich_fenster_weg() {
        // A window may take others with it: each is deleted only while it is still there.
        std::vector<QPointer<ui::zeich>> fenster;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<ui::zeich*>(w)) fenster.emplace_back(z);
        for (const QPointer<ui::zeich>& z : fenster) delete z.data();
        ASSERT_FALSE(ui::zeich_vorhanden());
        ASSERT_FALSE(ui::web_ohne_browser());
    }
    ui::zeich_st& panel() { return fenster(); }
    app::DrawSettings& z() { return app::state().zeich_einst; }
    app::ZeichStControls& c() { return z().zeich_st; }
};

TEST_F(ZeichStWeb, BestMapCount) {
    const struct {
        const char* ini;
        const char* antwort;
        int16_t vorher, nachher;
        int beeps;
    } faelle[] = {
        {"", "1", 5, 2, 0},
        {"", "50", 5, 20, 1},
        {"", "", 7, 7, 0},            // cancelled: kept, the boxes are ticked all the same
        {"K_MAXK=12\n", "30", 5, 12, 1},
        {"K_MAXK=12\n", "7.5", 5, 8, 0},  // halves to even
        // A largest count that is not whole is none: 20.
        {"K_MAXK=12.4\n", "30", 5, 20, 1},
        {"K_MAXK=1e1\n", "15", 5, 15, 0},
        {"", "99999", 6, 6, 0},       // beyond 16 bits: kept
    };
    ui::zeich_st& p = panel();
    for (const auto& f : faelle) {
        dir.write("pelmoro.ini", std::string("[Main]\n") + f.ini);
        z().k_max = f.vorher;
        c().zeigen_k_best.value = 0;
        c().zeigen_k_best4.value = 0;
        boxes->answer_input(f.antwort);
        const int beeps = boxes->beeps;
        boxes->asked.clear();
        p.best_anz_Click();
        EXPECT_EQ(z().k_max, f.nachher) << f.antwort;
        EXPECT_EQ(boxes->beeps - beeps, f.beeps) << f.antwort;
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(5921));
        EXPECT_EQ(boxes->asked[0].default_text, std::to_string(f.vorher));
        EXPECT_EQ(c().zeigen_k_best.value, 1);
        EXPECT_EQ(c().zeigen_k_best4.value, 1);
        EXPECT_EQ(c().zeigen_k_best4.caption, app::res_txt(5926, f.nachher));
    }
}

TEST_F(ZeichStWeb, BestMapCountTicksTheBoxesThroughTheirHandlers) {
    ui::zeich_st& p = panel();
    // One map open, the best-map boxes off: the box of several maps is hidden.
    draw::kalibrierung().karte_datei = dir.file("harz.jpg");
    p.option_setzen("zeigen_k_best", 1);
    p.option_setzen("zeigen_k_best", 0);
    ASSERT_FALSE(c().zeigen_k_best4.visible);
    c().karte_titel2 = "harz.jpg";
    c().karte_titel3 = "harz.jpg  Harz";
    boxes->answer_input("4");
    p.best_anz_Click();
    EXPECT_EQ(c().zeigen_k_best.value, 1);
    EXPECT_EQ(c().zeigen_k_best4.value, 1);
    // The box of several maps shows, the titles name the folder, the extent the maps.
    EXPECT_TRUE(c().zeigen_k_best4.visible);
    auto* b4 = p.findChild<QCheckBox*>("zeigen_k_best4");
    ASSERT_NE(b4, nullptr);
    EXPECT_FALSE(b4->isHidden());
    EXPECT_EQ(platform::from_qstring(b4->text()), app::res_txt(5926, 4));
    EXPECT_EQ(c().karte_titel2, dir.path());
    EXPECT_EQ(c().karte_titel3, "");
    auto* g = p.findChild<QCheckBox*>("gesamt_k");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(platform::from_qstring(g->text()), app::res_txt(5821));
    draw::reset_kalibrierung();
}

TEST_F(ZeichStWeb, BestMapPlacementOptionsToggle) {
    ui::zeich_st& p = panel();
    p.best_plac_Click(1);
    EXPECT_EQ(z().best_karte_opt[1], -1);
    EXPECT_EQ(z().best_karte_opt[0], 0);
    EXPECT_TRUE(c().best_plac[1]);
    p.best_plac_Click(1);
    EXPECT_EQ(z().best_karte_opt[1], 0);
    EXPECT_FALSE(c().best_plac[1]);
    // The menu entry is triggered as the user chooses it.
    for (QAction* a : p.best_p->actions())
        if (a->property("index").toInt() == 0) a->trigger();
    EXPECT_EQ(z().best_karte_opt[0], -1);
    for (QAction* a : p.best_p->actions())
        if (a->property("index").toInt() == 0) EXPECT_TRUE(a->isChecked());
}

TEST_F(ZeichStWeb, WebMapOnOffAndSwitch) {
    ui::zeich_st& p = panel();
    c().zeigen_k.value = 1;
    c().gesamt_k.value = 1;
    p.Karte_OSM[0]->trigger();
    EXPECT_EQ(z().web_modus, 1);
    EXPECT_EQ(z().web_name, "OSM");
    EXPECT_TRUE(c().OSM_Rahmen_visible);
    EXPECT_EQ(c().OSM_Rahmen_caption, "OSM");
    EXPECT_TRUE(p.OSM_Web_do->isVisibleTo(&p));
    EXPECT_EQ(platform::from_qstring(p.OSM_Web_do->text()), "OSM " + app::res_txt(6546));
    // The whole caption fits.
    EXPECT_GE(p.OSM_Web_do->width(), p.OSM_Web_do->sizeHint().width());
    EXPECT_FALSE(c().zeigen_k_best.visible);
    EXPECT_FALSE(c().zeigen_k_best4.visible);
    EXPECT_FALSE(c().gesamt_k.enabled);
    EXPECT_TRUE(p.Karte_OSM[0]->isChecked());
    EXPECT_EQ(c().zeigen_k.value, 1);

    // The second mode straight from the first.
    p.Karte_OSM_Click(1);
    EXPECT_EQ(z().web_modus, 2);
    EXPECT_EQ(z().web_name, app::res_txt(app::txt_web_karte_2));
    EXPECT_FALSE(p.Karte_OSM[0]->isChecked());
    EXPECT_TRUE(p.Karte_OSM[1]->isChecked());

    // Chosen again: off.
    p.Karte_OSM_Click(1);
    EXPECT_EQ(z().web_modus, 0);
    EXPECT_FALSE(c().OSM_Rahmen_visible);
    EXPECT_FALSE(p.OSM_Web_do->isVisibleTo(&p));
    EXPECT_TRUE(c().zeigen_k_best.visible);
    EXPECT_TRUE(c().gesamt_k.enabled);
    EXPECT_EQ(c().gesamt_k.value, 0);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(ZeichStWeb, WebMapEndsACalibration) {
    ui::zeich_st& p = panel();
    z().cal_modus = 1;
    p.zeich_cal->show();
    boxes->answer(1);
    p.Karte_OSM_Click(0);
    EXPECT_EQ(z().cal_modus, 0);
    EXPECT_FALSE(p.zeich_cal->isVisibleTo(&p));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1220));
}

TEST_F(ZeichStWeb, LivePageButtonShowsThePanel) {
    ui::zeich_st& p = panel();
    p.Karte_OSM_Click(0);
    p.OSM_Web_do_Click();
    EXPECT_EQ(engine::web_karte().web_zeigen, -1);
    EXPECT_TRUE(z().zeich.Browser_visible);
    EXPECT_TRUE(p.OSM_Web_rahmen->isVisibleTo(&p));
    EXPECT_TRUE(p.OSM_Web_back->isVisibleTo(&p));
    EXPECT_EQ(platform::from_qstring(p.OSM_Web_back->text()), app::res_txt(9721));
    EXPECT_EQ(z().zeich.Caption, "Pelmoro - OSM");
}

// While the live page shows, the drawing window is titled with the web map's name, also
// after a change of language; back from the page it has its own caption in the language
// chosen meanwhile.
TEST_F(ZeichStWeb, TheLivePagesTitleLastsThroughAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& p = panel();
    QWidget zeichnung;
    zeichnung.setObjectName("zeich");
    ui::set_tag(&zeichnung, "9453");
    ui::titel_setzen(&zeichnung);
    zeichnung.show();
    p.Karte_OSM_Click(0);
    p.OSM_Web_do_Click();
    EXPECT_EQ(platform::from_qstring(zeichnung.windowTitle()), "Pelmoro - OSM");
    app::state().sprache = 1;
    ui::forms_sprache();
    EXPECT_EQ(platform::from_qstring(zeichnung.windowTitle()), "Pelmoro - OSM");
    p.OSM_Web_back_Click();
    EXPECT_EQ(platform::from_qstring(zeichnung.windowTitle()), "Zeichnung");
    app::state().sprache = 0;
    ui::forms_sprache();
    EXPECT_EQ(platform::from_qstring(zeichnung.windowTitle()), "Drawing");
}

// The web map button and the box of several best maps name the web map and the number of
// maps in the language of the moment, also after a change of language.
TEST_F(ZeichStWeb, TheWebButtonAndTheBestMapsBoxFollowAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& p = panel();
    p.zeigen();
    auto* mehrere = p.findChild<QCheckBox*>("zeigen_k_best4");
    ASSERT_TRUE(mehrere);
    p.Karte_OSM_Click(0);
    for (int16_t sprache : {1, 0}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        EXPECT_EQ(platform::from_qstring(p.OSM_Web_do->text()), "OSM " + app::res_txt(6546)) << sprache;
    }
    p.Karte_OSM_Click(0);
    boxes->answer_input("5");
    p.best_anz_Click();
    for (int16_t sprache : {1, 0}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        EXPECT_EQ(platform::from_qstring(mehrere->text()), sprache == 1 ? "Mehrere beste Karten (5)"
                                                                        : "Several best maps (5)");
    }
}

// The brightness label names the brightness in the language of the moment.
TEST_F(ZeichStWeb, TheBrightnessLabelFollowsAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    ui::zeich_st& p = panel();
    p.karte_->Hell->setValue(3);
    for (int16_t sprache : {1, 0}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        EXPECT_EQ(platform::from_qstring(p.karte_->Hell_anz->text()), sprache == 1 ? "Helligkeit +3" : "Brightness +3");
    }
}

// Choosing a web map while the map was off ticks the map box, whose click sets the web
// button's caption: it names the web map once, then "load view".
TEST_F(ZeichStWeb, WebButtonCaptionWhenTheMapWasOff) {
    ui::zeich_st& p = panel();
    for (int modus : {0, 1}) {
        c().zeigen_k.value = 0;
        p.Karte_OSM_Click(modus);
        ASSERT_EQ(c().zeigen_k.value, 1);
        const std::string soll = z().web_name + " " + app::res_txt(6546);
        EXPECT_EQ(c().OSM_Web_do_caption, soll);
        EXPECT_EQ(platform::from_qstring(p.OSM_Web_do->text()), soll);
        p.Karte_OSM_Click(modus);
    }
}

// The browser engine ends the whole process when it starts as root with its sandbox on. The
// sandbox counts as switched off only by the engine's own two switches.
TEST(WebAnsichtRoot, BrowserStartsAsRootOnlyWithTheSandboxSwitchedOff) {
    const struct {
        bool root;
        const char* aus;
        const char* flags;
        bool startbar;
    } faelle[] = {
        {false, nullptr, nullptr, true},
        {true, nullptr, nullptr, false},
        {true, "", "", false},
        {true, "1", nullptr, true},
        {true, nullptr, "--disable-gpu --no-sandbox", true},
        {true, nullptr, "--no-sandboxing --no-sandbox-x", false},
    };
    const QByteArray aus_vorher = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool aus_da = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags_vorher = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool flags_da = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const auto& f : faelle) {
        if (f.aus) qputenv("QTWEBENGINE_DISABLE_SANDBOX", f.aus);
        else qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (f.flags) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", f.flags);
        else qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        EXPECT_EQ(ui::browser_startbar(f.root), f.startbar) << f.root << " " << (f.aus ? f.aus : "-") << " "
                                                            << (f.flags ? f.flags : "-");
    }
    if (aus_da) qputenv("QTWEBENGINE_DISABLE_SANDBOX", aus_vorher);
    else qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (flags_da) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags_vorher);
    else qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

// As root with the sandbox on, the drawing window gets no browser (the web map draws no
// background) and the first choice of a web map says so; later choices do not.
TEST_F(ZeichStWeb, AsRootTheWebMapHasNoBrowserAndSaysSoOnce) {
    const QByteArray aus_vorher = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool aus_da = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    {
        QWidget zeich;
        ui::web_ansicht_einrichten(&zeich, true);
        EXPECT_EQ(ui::web_ansicht(), nullptr);
        EXPECT_EQ(engine::web_browser(), nullptr);
        EXPECT_TRUE(ui::web_ohne_browser());
        ui::zeich_st& p = panel();
        boxes->answer(1);
        p.Karte_OSM_Click(0);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(9726));
        p.Karte_OSM_Click(0);
        p.Karte_OSM_Click(1);
        p.Karte_OSM_Click(0);
        EXPECT_EQ(boxes->asked.size(), 1u);
    }
    // The window gone, nothing of it stays.
    EXPECT_FALSE(ui::web_ohne_browser());
    // A web map chosen before the drawing window was made, or read from the settings: its
    // first pass says so, once.
    boxes->asked.clear();
    {
        QWidget zeich;
        ui::web_ansicht_einrichten(&zeich, true);
        EXPECT_TRUE(boxes->asked.empty());
        boxes->answer(1);
        for (int i = 0; i < 2; ++i) {
            engine::Durchgang d;
            engine::web_karte_zeichnen(d);
        }
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(9726));
        panel().Karte_OSM_Click(1);
        EXPECT_EQ(boxes->asked.size(), 1u);
    }
    // Nor after the window is gone.
    engine::Durchgang d;
    engine::web_karte_zeichnen(d);
    EXPECT_EQ(boxes->asked.size(), 1u);
    if (aus_da) qputenv("QTWEBENGINE_DISABLE_SANDBOX", aus_vorher);
}

TEST(IeFenster, FirstOfTheClassDepthFirstExactName) {
    QWidget root;
    auto* a = new QWidget(&root);
    auto* tief = new QLabel(a);       // depth first: below the first child
    auto* zweit = new QLabel(&root);  // a later sibling
    (void)zweit;
    EXPECT_EQ(ui::ie_fenster(&root, "QLabel"), tief);
    EXPECT_EQ(ui::ie_fenster_hwnd(), tief);
    // The whole class name, with its case.
    EXPECT_EQ(ui::ie_fenster(&root, "qlabel"), nullptr);
    EXPECT_EQ(ui::ie_fenster(&root, "QLab"), nullptr);
    // A new lookup forgets the last result; a window gone is not returned again.
    EXPECT_EQ(ui::ie_fenster(&root, "QLabel"), tief);
    delete a;
    EXPECT_EQ(ui::ie_fenster_hwnd(), nullptr);
    EXPECT_EQ(ui::ie_fenster(&root, "QLabel"), zweit);
    EXPECT_EQ(ui::ie_fenster(nullptr), nullptr);
    EXPECT_EQ(ui::ie_fenster_hwnd(), nullptr);
}

// The option frames' boxes with the web map on, after a change of language both ways, stand
// as after a fresh start in that language: each box shows its caption whole and runs under no
// control beside it on its row ("smooth" under the brightness bar read "smootl"), every
// control of the frames has its place of a fresh start, and the row "Allow overlapping texts"
// shows as it did.
TEST_F(ZeichStWeb, TheOptionsStandAsAfterAFreshStartAfterAChangeOfLanguage) {
    testsupport::ShippedTextsFolder texte;
    struct Stand {
        std::vector<QRect> plaetze;
        bool ueber_sichtbar = false;
        QRect ueber;
    };
    auto rahmen = [](ui::zeich_st& p) {
        return std::vector<QGroupBox*>{p.rahmen_k, p.Rahmen_w, p.Rahmen_diag, p.Rahmen_r, p.Rahmen_t};
    };
    auto stand = [&](ui::zeich_st& p) {
        Stand st;
        for (QGroupBox* g : rahmen(p))
            for (QWidget* k : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                st.plaetze.push_back(k->geometry());
        auto* ueber = p.findChild<QCheckBox*>("ueber");
        st.ueber_sichtbar = ueber->isVisibleTo(&p);
        st.ueber = ueber->geometry();
        return st;
    };
    auto ganz = [&](ui::zeich_st& p) {
        for (QGroupBox* g : rahmen(p)) {
            const auto kinder = g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* k : kinder) {
                auto* b = qobject_cast<QAbstractButton*>(k);
                if (!b || b->text().isEmpty()) continue;
                EXPECT_GE(b->width(), b->sizeHint().width()) << platform::from_qstring(b->text());
                EXPECT_LE(b->geometry().right(), g->width()) << platform::from_qstring(b->text());
                // The controls beside it on its row (their middle within its height) that show.
                for (QWidget* n : kinder) {
                    const int mitte = n->y() + n->height() / 2;
                    if (n == k || !n->isVisibleTo(&p) || mitte < b->y() || mitte >= b->y() + b->height()) continue;
                    EXPECT_FALSE(n->geometry().intersects(b->geometry()))
                        << platform::from_qstring(b->text()) << " under " << platform::from_qstring(n->objectName());
                }
            }
        }
    };
    auto web_an = [&](ui::zeich_st& p) {
        p.zeigen();
        p.Karte_OSM_Click(0);
        p.rahmen_k->show();
        QApplication::processEvents();
    };
    // A fresh start in each language.
    Stand frisch[2];
    for (int16_t sprache : {0, 1}) {
        app::state().sprache = sprache;
        app::res_txt_reset();
        ui::zeich_st& p = panel();
        web_an(p);
        SCOPED_TRACE(std::string("fresh start in ") + (sprache ? "German" : "English"));
        ganz(p);
        frisch[sprache] = stand(p);
        EXPECT_TRUE(frisch[sprache].ueber_sichtbar);
        scope.reset();
        zeich_fenster_weg();
        engine::reset_web_karte();
        app::state().zeich_einst = app::DrawSettings{};
    }
    // Started in one language, switched to the other and back.
    for (int16_t start : {1, 0}) {
        app::state().sprache = start;
        app::res_txt_reset();
        ui::zeich_st& p = panel();
        web_an(p);
        for (int16_t sprache : {static_cast<int16_t>(1 - start), start}) {
            SCOPED_TRACE(std::string(start ? "German" : "English") + " start, now in " + (sprache ? "German" : "English"));
            app::state().sprache = sprache;
            ui::forms_sprache(); // as the language menu does
            QApplication::processEvents();
            ganz(p);
            const Stand jetzt = stand(p);
            const Stand& soll = frisch[sprache];
            ASSERT_EQ(jetzt.plaetze.size(), soll.plaetze.size());
            for (size_t i = 0; i < soll.plaetze.size(); ++i) {
                const QRect& a = jetzt.plaetze[i];
                const QRect& b = soll.plaetze[i];
                EXPECT_EQ(a, b) << i << ": " << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " for "
                                << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
            }
            EXPECT_EQ(jetzt.ueber_sichtbar, soll.ueber_sichtbar);
            EXPECT_EQ(jetzt.ueber, soll.ueber);
        }
        scope.reset();
        zeich_fenster_weg();
        engine::reset_web_karte();
        app::state().zeich_einst = app::DrawSettings{};
    }
    app::state().sprache = 0;
}

} // namespace

