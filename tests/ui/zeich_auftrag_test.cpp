// The redraw protocol through the real operations window offscreen: the drawing pass runs
// as the job ZEI while op shows modally, a request made meanwhile is dropped, the abort
// button ends the pass with its note, and the range request runs ZBE.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/gummiband.h"
#include "draw/mark_bereich.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "engine/durchgang.h"
#include "engine/zeichnen.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/aufzeichnung.h"
#include "platform/events.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "ui/main/op.h"
#include "ui/main/op2.h"

namespace {

struct Beobachtet {
    bool op_sichtbar = false;
    std::string akt_nach_anfrage;
    int durchgaenge_nach_anfrage = 0;
};
Beobachtet beobachtet;
ui::op* op_fenster = nullptr;
double uhr = 0;

class ZeichAuftrag : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::reset_jobs();
        draw::reset_state();
        model::reset_state();
        print::reset_state();
        engine::reset_state();
        app::state().zeich_einst.zeich_status = 2;
        print::state().zeich = &flaeche;
        windows = std::make_unique<ui::JobWindowsScope>();
        op_fenster = &windows->window();
        standard = engine::teilschritte_standard();
        // The set-up steps have tests of their own; the protocol runs here over a view that
        // needs none.
        for (const char* n : {"view", "sheet", "scale", "frame"})
            ersetze(n, [](engine::Durchgang&) { return engine::Schritt::weiter; });
        beobachtet = {};
        // The real event pump, a clock that the sub-passes move.
        uhr = 100;
        vorher = platform::set_zeit_hooks({[] { return uhr; }, {}, [](int ms) { uhr += ms / 1000.0; }});
    }
    void TearDown() override {
        platform::set_zeit_hooks(std::move(vorher));
        engine::teilschritte() = standard;
        windows.reset();
        op_fenster = nullptr;
        print::state().zeich = nullptr;
        draw::track_nachbarn() = draw::TrackNachbarn{};
        app::reset_jobs();
        engine::reset_state();
        draw::reset_state();
    }
    void ersetze(const char* name, engine::Schritt (*fn)(engine::Durchgang&)) {
        for (engine::Teilschritt& t : engine::teilschritte())
            if (std::string(name) == t.name) t.fn = fn;
    }

    testsupport::ScriptedBoxesScope boxes;
    platform::AufzeichnungsFlaeche flaeche;
    std::unique_ptr<ui::JobWindowsScope> windows;
    std::array<engine::Teilschritt, engine::teilschritt_anzahl> standard;
    platform::ZeitHooks vorher;
};

// A sub-pass that, during its yields, asks for another drawing and looks at op.
engine::Schritt fragt_erneut(engine::Durchgang& d) {
    beobachtet.op_sichtbar = op_fenster->isVisible();
    engine::Takt t(d);
    uhr += 2;
    QTimer::singleShot(0, [] {
        draw::zeich_auftrag(0);
        beobachtet.akt_nach_anfrage = app::jobs().akt;
        beobachtet.durchgaenge_nach_anfrage = engine::state().durchgaenge;
    });
    if (t.schritt(0.5f)) return engine::Schritt::abschluss;
    return engine::Schritt::weiter;
}

TEST_F(ZeichAuftrag, PassRunsAsJobAndARequestMeanwhileIsDropped) {
    ersetze("tracks", fragt_erneut);
    app::state().zeich_einst.zeich_st.zeigen_t.value = 1;
    draw::zeich_auftrag(0);
    EXPECT_TRUE(beobachtet.op_sichtbar);
    EXPECT_EQ(beobachtet.akt_nach_anfrage, ""); // the running job's caption was taken
    EXPECT_EQ(beobachtet.durchgaenge_nach_anfrage, 1);
    EXPECT_EQ(engine::state().durchgaenge, 1);
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    EXPECT_FALSE(op_fenster->isVisible());
    EXPECT_FALSE(app::jobs().op_sichtbar);
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.visible);
}

engine::Schritt wartet_auf_abbruch(engine::Durchgang& d) {
    engine::Takt t(d);
    for (int i = 0; i < 50; ++i) {
        uhr += 1.5;
        if (i == 1) QTimer::singleShot(0, [] { QTest::mouseClick(op_fenster->Abbr, Qt::LeftButton); });
        if (t.schritt(i / 50.0f)) return engine::Schritt::abschluss;
    }
    ADD_FAILURE() << "the abort button did not end the pass";
    return engine::Schritt::weiter;
}

TEST_F(ZeichAuftrag, AbortButtonEndsThePassWithItsNote) {
    ersetze("waypoints", wartet_auf_abbruch);
    app::state().zeich_einst.zeich_st.zeigen_w.value = 1;
    app::state().zeich_einst.zeich.Caption = "1:50000";
    draw::beschriftung_liste("R", "", 1, 1, 0);
    draw::zeich_auftrag(0);
    EXPECT_EQ(app::state().zeich_einst.zeich.Caption, "1:50000 " + app::res_txt(2656));
    EXPECT_TRUE(draw::state().zeichnung.beschriftungen.empty());
    EXPECT_EQ(platform::from_qstring(windows->status().anz->text()), app::res_txt(2656));
    EXPECT_TRUE(windows->status().isVisible());
    EXPECT_EQ(engine::state().zeichnen_aktiv, 0);
    windows->status().hide();
}

TEST_F(ZeichAuftrag, RangeRequestRunsZBE) {
    // The range drawing asks whether the drawing window is shown once it has taken the
    // request; at that moment the operations window shows.
    static bool sichtbar = false;
    sichtbar = false;
    draw::reset_mark_bereich();
    draw::set_zeich_sichtbar([] {
        sichtbar = op_fenster->isVisible();
        return false;
    });
    draw::zeich_bereich_auftrag(1, 120, 245);
    draw::set_zeich_sichtbar(nullptr);
    EXPECT_EQ(draw::mark_bereich_stand().gefragt_von, 120);
    EXPECT_EQ(draw::mark_bereich_stand().gefragt_bis, 245);
    EXPECT_TRUE(sichtbar);
    EXPECT_FALSE(op_fenster->isVisible());
    draw::reset_mark_bereich();
}

} // namespace
