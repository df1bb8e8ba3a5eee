// The drawing control panel's display options as the user sets them: the chains between
// the option boxes, the option frames, the extent, the track colours and interval marks,
// the scale field and modes, and the draw and print buttons with every sheet printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st.h"
#include "zeich_st_fixture.h"

namespace {

// Turns a Qt text into the program's own string type, so checks can compare it with plain literals
// and state fields.
std::string q(const QString& s) { return platform::from_qstring(s); }

// Drives the real panel by object name and checks both sides of each option: the widget on the
// panel and the value in the program state. A test that records drawing requests swaps the "ZEI"
// job for its own handler, which lives only as long as the fixture.
class ZeichStOptionenTest : public zeichsttest::ZeichStBasis {
protected:
    // The base goes first: it resets the program state and the panel's neighbours, and the panel
    // must be made on that fresh state, not before it.
    void SetUp() override {
        ZeichStBasis::SetUp();
        boxes->on_unexpected = nullptr;
        p(); // loaded
    }
    // zeich_ stays empty unless a test recorded drawings. The recorder captures this fixture, so
    // the former handler goes back before the base closes the panel and resets the jobs.
    void TearDown() override {
        if (zeich_) app::register_job("ZEI", zeich_);
        ZeichStBasis::TearDown();
    }
    // The first call makes the panel and later calls return the same window, so settings add up
    // within a test.
    ui::zeich_st& p() { return fenster(); }
    // The name must match the object name exactly, including its case: "Zeigen_ws" but
    // "zeigen_wd". A wrong name is reported as a failure and gives null, which the callers use
    // without a check.
    QCheckBox* box(const char* name) {
        for (QCheckBox* b : p().findChildren<QCheckBox*>())
            if (b->objectName() == QLatin1String(name)) return b;
        ADD_FAILURE() << "no check box " << name;
        return nullptr;
    }
    // Finds a control of any widget type. With the default index the name alone decides; otherwise
    // the index property must match too, as for "Lfarbe_f" 0 to 2, which share one name. A control
    // without that property reads as index 0.
    template <class W>
    W* kind(const char* name, int index = -1) {
        for (W* w : p().findChildren<W*>())
            if (w->objectName() == QLatin1String(name) &&
                (index < 0 || w->property(ui::index_property).toInt() == index))
                return w;
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    // The numbers are those of the value fields in z(): 0 unticked, 1 ticked, 2 grey. Qt's own
    // enum has partially checked as 1 and checked as 2, so a plain cast would swap the two.
    static int wert(const QCheckBox* b) {
        return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
    }
    // The option values in the program state, apart from the widgets. A test that writes here
    // directly has to set the widget as well or call auffrischen() where the panel must show the
    // value.
    app::ZeichStControls& z() { return app::state().zeich_einst.zeich_st; }
    // Printing is possible, as after a finished drawing.
    void gedruckt_bereit() {
        // Everything is set in the state first; auffrischen() below then carries it to the
        // buttons. head_neu is put at 0 so that a later -1 shows an option has asked for a new
        // heading.
        model::save_state().zeich_st_OK1_enabled = true;
        app::state().zeich_einst.zeich_status = 1;
        draw::state().head_neu = 0;
        z().OSM_Web_do_enabled = true;
        p().auffrischen();
        // A fatal check inside a helper leaves only the helper: the calling test runs on after a
        // failure here.
        ASSERT_TRUE(p().OK[1]->isEnabled());
    }
    // Records the drawing requests: mode and sheet.
    void zeichnungen_mitschreiben() {
        // register_job hands back the handler it replaces, kept for TearDown. Call this once per
        // test: a second call would store the recorder itself as the former handler.
        zeich_ = app::register_job("ZEI", [this](const std::string& param) {
            // The sheet position is read at the moment of the request, so each entry holds the
            // sheet that this request was made for.
            auftraege_.push_back({param, {print::state().blatt_pos_x, print::state().blatt_pos_y}});
            // 0 never cancels. With 2, the flag is raised once the second request since the last
            // clear() is recorded, so the cancelled sheet still counts in the list.
            if (abbrechen_bei_ && static_cast<int>(auftraege_.size()) == abbrechen_bei_) app::jobs().job_abbruch = 1;
        });
    }

    app::JobFn zeich_;
    // One entry per request: the job's parameter, then the sheet's x and y.
    std::vector<std::pair<std::string, std::pair<float, float>>> auftraege_;
    int abbrechen_bei_ = 0;
};

TEST_F(ZeichStOptionenTest, WaypointDetailsKeepEachOtherConsistent) {
    // "with display mode" greys name and description and disables them; the description
    // coming on clears the date.
    box("Zeigen_ws")->click();
    // Symbols must be on before the display mode can be chosen; the rest of the chain builds on
    // this.
    ASSERT_EQ(z().Zeigen_ws.value, 1);
    box("zeigen_wd")->click();
    ASSERT_EQ(z().zeigen_wd.value, 1);
    box("zeigen_wss")->click();
    EXPECT_EQ(wert(box("Zeigen_wn")), 2);
    EXPECT_EQ(wert(box("zeigen_wk")), 2);
    EXPECT_FALSE(box("Zeigen_wn")->isEnabled());
    EXPECT_FALSE(box("zeigen_wk")->isEnabled());
    EXPECT_EQ(z().zeigen_wd.value, 0);
    EXPECT_TRUE(box("zeigen_wkd")->isEnabled());
    // Unticked: both ticked and enabled again.
    box("zeigen_wss")->click();
    EXPECT_EQ(wert(box("Zeigen_wn")), 1);
    EXPECT_EQ(wert(box("zeigen_wk")), 1);
    EXPECT_TRUE(box("zeigen_wk")->isEnabled());
    // Date and description exclude each other.
    box("zeigen_wd")->click();
    EXPECT_EQ(z().zeigen_wk.value, 0);
    // zeigen_wkd depends on the description: it was enabled while zeigen_wk was grey (2) and is
    // disabled now that the date has set zeigen_wk to 0.
    EXPECT_FALSE(box("zeigen_wkd")->isEnabled());
    box("zeigen_wk")->click();
    EXPECT_EQ(z().zeigen_wd.value, 0);
    // Without symbols there is no display mode.
    box("zeigen_wss")->click();
    box("Zeigen_ws")->click();
    EXPECT_EQ(z().zeigen_wss.value, 0);
    EXPECT_FALSE(box("zeigen_wss")->isEnabled());
    // The display mode had just greyed the name again. Losing the mode along with the symbols must
    // bring it back to ticked, as unticking the mode by hand does, and not leave it at 2.
    EXPECT_EQ(z().Zeigen_wn.value, 1);
}

TEST_F(ZeichStOptionenTest, LegAndTotalKeepOneTicked) {
    // Either zeigen_rs or zeigen_rd is enough to show the leg and total boxes; with both off they
    // are hidden.
    box("zeigen_rs")->click();
    EXPECT_TRUE(z().zeigen_rz.visible && z().zeigen_rsum.visible);
    box("zeigen_rs")->click();
    EXPECT_FALSE(z().zeigen_rz.visible);
    box("zeigen_rd")->click();
    EXPECT_TRUE(z().zeigen_rz.visible);
    box("zeigen_rz")->click();  // on
    box("zeigen_rsum")->click(); // on
    // Turning the total off with the leg on needs no correction. Turning the leg off next, with
    // the total already at 0, would leave neither, so the total is ticked instead.
    box("zeigen_rsum")->click(); // off: leg stays on
    EXPECT_EQ(z().zeigen_rz.value, 1);
    box("zeigen_rz")->click();   // off: total comes on
    EXPECT_EQ(z().zeigen_rsum.value, 1);
    EXPECT_EQ(z().zeigen_rz.value, 0);
}

TEST_F(ZeichStOptionenTest, AnExtentOptionChoosesTheOverviewAndWithdrawsPrinting) {
    gedruckt_bereit();
    z().Massstab_akt = {false, true, false};
    // With the automatic orientation on, choosing the overview sets quer to grey (2), which leaves
    // the orientation to the drawing. Starting from 0 makes that change visible.
    z().quer_auto.value = 1;
    z().quer.value = 0;
    for (const char* name : {"gesamt_k", "gesamt_t", "gesamt_r", "gesamt_wm"}) {
        SCOPED_TRACE(name);
        // The click of the previous round withdrew printing and switched to the overview, so each
        // option starts again from a ready panel in mode 1.
        gedruckt_bereit();
        z().Massstab_akt = {false, true, false};
        z().quer.value = 0;
        // click() does nothing on a disabled box, and an extent box may be disabled while its
        // objects are not drawn.
        box(name)->setEnabled(true);
        box(name)->click();
        EXPECT_TRUE(z().Massstab_akt[0]);
        EXPECT_TRUE(kind<QRadioButton>("Massstab_akt", 0)->isChecked());
        EXPECT_EQ(z().quer.value, 2);
        EXPECT_EQ(wert(box("quer")), 2);
        EXPECT_FALSE(p().OK[1]->isEnabled());
        EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
        EXPECT_FALSE(p().OSM_Web_do->isEnabled());
        EXPECT_FALSE(z().OK_alle.visible);
        EXPECT_EQ(draw::state().head_neu, -1);
    }
    // The marked-only extent needs waypoints drawn and framed.
    box("zeigen_w")->setCheckState(Qt::Unchecked);
    // Widget and state value are set together so that the click on zeigen_w further down starts
    // from unticked on both sides.
    z().zeigen_w.value = 0;
    box("gesamt_w")->click();
    EXPECT_FALSE(box("gesamt_wm")->isEnabled());
    box("zeigen_w")->click();
    EXPECT_TRUE(box("gesamt_w")->isEnabled());
    // The expectation follows the value gesamt_w ended up with: the marked-only box is enabled
    // exactly when that is 1.
    EXPECT_EQ(box("gesamt_wm")->isEnabled(), z().gesamt_w.value == 1);
}

TEST_F(ZeichStOptionenTest, OptionsWithoutAHandlerLeavePrintingAlone) {
    gedruckt_bereit();
    // Printing is made ready only once, before the loop. The clicks add up, so one check
    // afterwards covers all these boxes.
    for (const char* name : {"zeigen_g", "zeigen_rn", "zeigen_rt", "zeigen_diag_p", "zeigen_pausen", "zeigen_p", "ueber"})
        box(name)->click();
    EXPECT_TRUE(p().OK[1]->isEnabled());
    EXPECT_EQ(draw::state().head_neu, 0);
    // The orientation box withdraws printing but keeps the heading.
    box("quer")->click();
    EXPECT_FALSE(p().OK[1]->isEnabled());
    EXPECT_EQ(draw::state().head_neu, 0);
}

TEST_F(ZeichStOptionenTest, TheWhiteBoxMarksTheFrameOnShow) {
    // The background of an option box whose frame is not on show; the one on show is white
    // instead.
    const uint32_t liste = app::state().liste_farbe;
    // Only routes drawn: the waypoint frame still shows, "only marked" disabled.
    model::route_standin().zeich_st.zeigen_r = 1;
    z().zeigen_r.value = 1;
    z().zeigen_w.value = 0;
    p().rahmen_zeigen("zeigen_w");
    EXPECT_FALSE(p().Rahmen_w->isHidden());
    EXPECT_TRUE(p().Rahmen_r->isHidden());
    EXPECT_FALSE(box("zeigen_wm")->isEnabled());
    EXPECT_EQ(z().zeigen_w.back_color, 0xFFFFFFu);
    EXPECT_EQ(z().zeigen_r.back_color, liste);
    // The same move again changes nothing.
    const uint32_t vorher = z().zeigen_w.back_color;
    p().rahmen_zeigen("zeigen_w");
    EXPECT_EQ(z().zeigen_w.back_color, vorher);
    // The track box switched off hides its frame.
    box("zeigen_t")->setCheckState(Qt::Checked);
    z().zeigen_t.value = 1;
    p().rahmen_zeigen("zeigen_t");
    EXPECT_FALSE(p().Rahmen_t->isHidden());
    EXPECT_TRUE(p().Rahmen_w->isHidden());
    // The box was ticked above, so this click unticks it. Whatever needs drawn tracks goes with
    // it: frame and edit button are hidden, track extent and diagram are disabled.
    box("zeigen_t")->click();
    EXPECT_TRUE(p().Rahmen_t->isHidden());
    EXPECT_TRUE(p().Edit_t->isHidden());
    EXPECT_FALSE(box("gesamt_t")->isEnabled());
    EXPECT_FALSE(box("zeigen_diag")->isEnabled());
}

TEST_F(ZeichStOptionenTest, AClickTicksAnUntickedBoxAndUnticksATickedOrGreyedOne) {
    box("zeigen_r")->click();
    EXPECT_EQ(z().zeigen_r.value, 1);
    EXPECT_EQ(model::route_standin().zeich_st.zeigen_r, 1);
    EXPECT_EQ(wert(box("zeigen_r")), 1);
    EXPECT_FALSE(p().Rahmen_r->isHidden());
    EXPECT_TRUE(box("gesamt_r")->isEnabled());
    box("zeigen_r")->click();
    EXPECT_EQ(z().zeigen_r.value, 0);
    EXPECT_FALSE(box("gesamt_r")->isEnabled());
    // A greyed box is unticked by a click.
    p().option_setzen("Zeigen_wn", 2);
    box("Zeigen_wn")->click();
    EXPECT_EQ(z().Zeigen_wn.value, 0);
    EXPECT_EQ(wert(box("Zeigen_wn")), 0);
}

TEST_F(ZeichStOptionenTest, TracksSwitchedOnWithoutATrackOfferTheFileAndTheReceiver) {
    // The file dialog is cancelled (no dialog installed), the receiver question answered No.
    box("zeigen_t")->setCheckState(Qt::Unchecked);
    z().zeigen_t.value = 0;
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    boxes->answer(platform::vbNo);
    box("zeigen_t")->click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(6430, "GPS", "#", "#"));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo);
    // Refusing both offers does not take the option back: it stays ticked although no track is
    // loaded (trackp_max is -1).
    EXPECT_EQ(z().zeigen_t.value, 1);
    EXPECT_EQ(draw::state().trackp_max, -1);
}

TEST_F(ZeichStOptionenTest, EachDiagramQuantityKeepsItsOwnLimits) {
    auto* y = kind<QComboBox>("zeigen_diag_y");
    auto* sval = kind<QLineEdit>("zeigen_diag_sval");
    ASSERT_EQ(y->count(), 5);
    // Index 4 is the last of the five quantities and also the index into diag_grenze_text and
    // diag_grenze_an. The click handler is called directly after every change of index, so the
    // swap of limits does not rest on a signal.
    y->setCurrentIndex(4);
    p().zeigen_diag_y_Click();
    sval->setText("50,200");
    box("zeigen_diag_s")->click();
    EXPECT_EQ(app::state().zeich_einst.diag_grenze_text[4], "50,200");
    EXPECT_EQ(app::state().zeich_einst.diag_grenze_an[4], 1);
    EXPECT_FALSE(sval->isHidden());
    y->setCurrentIndex(0);
    p().zeigen_diag_y_Click();
    // Quantity 0 has had no limits entered, so both field and tick are empty; going back to 4 must
    // bring its own "50,200" and tick again.
    EXPECT_EQ(q(sval->text()), "");
    EXPECT_EQ(z().zeigen_diag_s.value, 0);
    y->setCurrentIndex(4);
    p().zeigen_diag_y_Click();
    EXPECT_EQ(q(sval->text()), "50,200");
    EXPECT_EQ(z().zeigen_diag_s.value, 1);
    // Erased: the quantity loses its limits check.
    sval->clear();
    EXPECT_EQ(z().zeigen_diag_s.value, 0);
    EXPECT_EQ(app::state().zeich_einst.diag_grenze_an[4], 0);
    // Kept with the drawing settings, the fifth quantity too.
    sval->setText("1, 9");
    box("zeigen_diag_s")->click();
    app::flags_zeich_write();
    // Cleared in memory, so the text checked below can only have come from the INI file.
    app::state().zeich_einst.diag_grenze_text[4].clear();
    app::flags_zeich_read();
    EXPECT_EQ(app::state().zeich_einst.diag_grenze_text[4], "1, 9");
}

TEST_F(ZeichStOptionenTest, LineColoursByThresholds) {
    app::DrawSettings& zs = app::state().zeich_einst;
    auto* sel = kind<QComboBox>("Lfarbe_sel");
    auto* s0 = kind<QLineEdit>("Lfarbe_schwelle", 0);
    auto* s1 = kind<QLineEdit>("Lfarbe_schwelle", 1);
    auto* f2 = kind<QLabel>("Lfarbe_f", 2);
    ASSERT_EQ(sel->count(), 6);
    sel->setCurrentIndex(0);
    // Mode 0 has no classes: thresholds and colour fields are all hidden.
    EXPECT_TRUE(s0->isHidden() && s1->isHidden() && f2->isHidden());
    EXPECT_TRUE(kind<QLabel>("Lfarbe_f", 0)->isHidden());
    sel->setCurrentIndex(2);
    EXPECT_FALSE(s0->isHidden());
    // Typed with a comma and blanks: the first comma becomes a point, the blanks go.
    s0->setText(" 12,5,7 ");
    EXPECT_EQ(zs.lfarbe_schwellen[2][0], "12.5,7");
    // Two thresholds divide the line into three classes. Without the upper one there is no third
    // class, so its colour field is hidden until the threshold is filled in.
    s1->setText("");
    EXPECT_TRUE(f2->isHidden());
    s1->setText("900");
    EXPECT_FALSE(f2->isHidden());
    s1->setText("");
    EXPECT_TRUE(f2->isHidden());
    // Each click steps the class colour; six clicks bring it back.
    zs.lfarbe_farbe[2][1] = 3;
    const int16_t erste = 3;
    // Colours run from 1 to 6 and wrap round: from 3 the clicks give 4, 5, 6, 1, 2 and 3 again.
    // The first step is 3 % 6 + 1 = 4, and 6 % 6 + 1 gives 1.
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(kind<QLabel>("Lfarbe_f", 1), Qt::LeftButton);
        if (i == 0) EXPECT_EQ(zs.lfarbe_farbe[2][1], erste % 6 + 1);
    }
    EXPECT_EQ(zs.lfarbe_farbe[2][1], erste);
    // Each mode keeps its own thresholds.
    sel->setCurrentIndex(1);
    sel->setCurrentIndex(2);
    EXPECT_EQ(q(s0->text()), "12.5,7");
    // Kept in Map_levels (never Map_vals) and read back.
    s0->setText("12,5");
    app::flags_zeich_write();
    // The commas on both sides are part of the search: the threshold has to stand as an entry of
    // its own, already with a decimal point.
    EXPECT_NE(app::ini_read("Standard", "Map_levels").find(",12.5,"), std::string::npos);
    EXPECT_EQ(app::ini_read("Standard", "Map_vals"), "");
    zs.lfarbe_schwellen[2][0].clear();
    app::flags_zeich_read();
    EXPECT_EQ(zs.lfarbe_schwellen[2][0], "12.5");
    EXPECT_EQ(z().Lfarbe_sel.list_index, 2);
}

TEST_F(ZeichStOptionenTest, IntervalValuesPerSlot) {
    app::DrawSettings& zs = app::state().zeich_einst;
    auto* art = kind<QComboBox>("tr_interv");
    auto* feld = kind<QLineEdit>("zeit_feld");
    // Five stored values serve more kinds of interval than that. Slot 0 gets a value different
    // from the 30 in slots 1 to 3, so a mix-up between slots shows.
    zs.intervall_wert = {"10", "30", "30", "30", "100"};
    art->setCurrentIndex(0);
    EXPECT_TRUE(feld->isHidden());
    art->setCurrentIndex(1);
    EXPECT_FALSE(feld->isHidden());
    // The focus event is sent by hand, so the test does not need the window system to activate the
    // panel before typing.
    QFocusEvent rein(QEvent::FocusIn);
    QApplication::sendEvent(feld, &rein);
    feld->clear();
    QTest::keyClicks(feld, "2,5");
    EXPECT_EQ(q(feld->text()), "2.5");
    EXPECT_EQ(zs.intervall_wert[0], "2.5");
    // Kind 2 shares the slot; kind 4 has its own.
    art->setCurrentIndex(2);
    EXPECT_EQ(q(feld->text()), "2.5");
    art->setCurrentIndex(4);
    EXPECT_EQ(q(feld->text()), "30");
    EXPECT_EQ(q(kind<QLabel>("zeit_e")->text()), "min");
    // The second list is refilled for each kind: it has ten entries for kind 4 but nine for kind
    // 6.
    EXPECT_EQ(kind<QComboBox>("tr_interv_z")->count(), 10);
    art->setCurrentIndex(6);
    EXPECT_EQ(kind<QComboBox>("tr_interv_z")->count(), 9);
}

TEST_F(ZeichStOptionenTest, TheScaleField) {
    auto* f = p().Massstab_feld;
    struct Fall {
        const char* text;
        int32_t massstab;
    };
    // The cases run on one field in this order. "abc" holds no digits and leaves the scale at the
    // 25000 of the case before it.
    for (const Fall& c : {Fall{"1:25000", 25000}, Fall{"1 : 25 000", 25000}, Fall{"25000", 25000}, Fall{"abc", 25000},
                          Fall{"1 : 1 500 000", 1500000}}) {
        f->setText(c.text);
        EXPECT_EQ(app::state().massstab_vorgabe, c.massstab) << c.text;
    }
    // Unusable text keeps the last scale, 1500000, and leaving the field writes it out again in
    // digit groups.
    f->setText("letters");
    p().Massstab_feld_LostFocus();
    EXPECT_EQ(q(f->text()), "1 : 1 500 000");
    // The focus selects the first digit group.
    for (const auto& [n, auswahl] : {std::pair<int32_t, const char*>{50000, "50"}, {500, "500"}, {1500000, "1"}}) {
        app::state().massstab_vorgabe = n;
        p().Massstab_feld_LostFocus();
        p().Massstab_feld_GotFocus();
        // Pending events are handled before the selection is read, so one made only after the
        // focus change counts too.
        QApplication::processEvents();
        EXPECT_EQ(q(f->selectedText()), auswahl) << n;
    }
}

TEST_F(ZeichStOptionenTest, ScaleModesAndTheSheetBars) {
    // The overview scale is what the fixed scale is measured against: 1 : 50 000 is more detailed
    // than 1 : 200 000 and spreads over several sheets, so the sheet bars appear.
    draw::state().zeichnung.massstab_uebersicht = 200000;
    z().Massstab_feld = "1 : 50 000";
    z().quer_auto.value = 1;
    z().quer.value = 0;
    z().OK_alle.value = 1;
    kind<QRadioButton>("Massstab_akt", 1)->click();
    EXPECT_TRUE(z().Massstab_akt[1]);
    EXPECT_TRUE(print::state().blatt_x.visible);
    EXPECT_EQ(z().OK_alle.value, 0);
    EXPECT_EQ(z().quer.value, 0); // only the overview lets the drawing choose
    // A fixed scale less detailed than the overview needs one sheet.
    z().Massstab_feld = "1 : 500 000";
    // The mode is already selected; the click makes the panel evaluate the changed scale text
    // again.
    kind<QRadioButton>("Massstab_akt", 1)->click();
    EXPECT_FALSE(print::state().blatt_x.visible);
    kind<QRadioButton>("Massstab_akt", 0)->click();
    EXPECT_EQ(z().quer.value, 2);
}

TEST_F(ZeichStOptionenTest, PrintingEverySheetColumnByColumn) {
    zeichnungen_mitschreiben();
    print::PrintState& ps = print::state();
    // A step of 10 on a bar is one sheet: 10 gives columns 0 and 1, 20 gives rows 0 to 2, six
    // sheets together.
    ps.blatt_x.max = 10;
    ps.blatt_y.max = 20;
    z().Massstab_akt = {false, true, false};
    z().OK_alle.value = 1;
    z().zeigen_t.value = 1;
    z().zeigen_diag.value = 0;
    // The handler is called directly because the print button was not made ready in this test, and
    // a disabled button ignores clicks.
    p().OK_Click(1);
    std::vector<std::pair<float, float>> blaetter;
    for (const auto& a : auftraege_) {
        EXPECT_EQ(a.first, "1");
        blaetter.push_back(a.second);
    }
    // y runs fastest: a column is finished before x moves on. Once the run is complete, "all
    // sheets" is unticked.
    EXPECT_EQ(blaetter, (std::vector<std::pair<float, float>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(z().OK_alle.value, 0);
    EXPECT_EQ(app::state().zeich_einst.zeich_status, 2);
    EXPECT_TRUE(ui::zeich_fenster().isVisible());

    // A cancelled sheet ends the run and leaves "all sheets" ticked.
    auftraege_.clear();
    // The list was just cleared, so counting starts again and the second sheet of this run is the
    // cancelled one. Four sheets are then never requested.
    abbrechen_bei_ = 2;
    z().OK_alle.value = 1;
    p().OK_Click(1);
    EXPECT_EQ(auftraege_.size(), 2u);
    EXPECT_EQ(z().OK_alle.value, 1);

    // Tracks and diagram together cannot be printed sheet by sheet.
    auftraege_.clear();
    // The flag raised by the cancelled run would otherwise carry over into the next one.
    app::jobs().job_abbruch = 0;
    z().zeigen_diag.value = 1;
    boxes->answer(platform::vbOK);
    p().OK_Click(1);
    EXPECT_TRUE(auftraege_.empty());
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5801));
    EXPECT_EQ(app::job_windows().anz_text(), "");

    // In the overview the one view is printed; both draw buttons draw on the screen.
    auftraege_.clear();
    z().Massstab_akt = {true, false, false};
    // Tracks and diagram are both still on from the refused run. That refusal concerns printing
    // sheet by sheet, so the overview goes through with a single request.
    p().OK_Click(1);
    p().OK[0]->click();
    p().OK[2]->click();
    // The recorder still cancels at its second entry, so the first screen drawing raises the flag;
    // the next button press has to draw all the same.
    ASSERT_EQ(auftraege_.size(), 3u);
    EXPECT_EQ(auftraege_[0].first, "1");
    EXPECT_EQ(auftraege_[1].first, "0");
    EXPECT_EQ(auftraege_[2].first, "0");
}

TEST_F(ZeichStOptionenTest, AllSheetsShowsItsEmptySheetOption) {
    // In a fresh program "all sheets" is off, so this first click ticks it and the second takes it
    // back.
    box("OK_alle")->click();
    EXPECT_FALSE(p().OK_leer->isHidden());
    box("OK_alle")->click();
    EXPECT_TRUE(p().OK_leer->isHidden());
}

} // namespace
