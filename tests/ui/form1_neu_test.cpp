// The main window's "new" commands and its reference point on a real window offscreen: the
// reference-point box makes the current waypoint the reference point (once), the mean
// command refuses fewer than two positions and hands the mean to the editor, the symbol
// list numbers the symbols by their place.
#include <QApplication>
#include <QComboBox>

#include <cmath>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_neu.h"
#include "form1_fixture.h"

namespace {

// Runs the main window's reference-point, mean and symbol-list commands against a waypoint list
// built in the shared model state. Positions are 32-bit integers in which 180 degrees is 2^31, so
// semi(47.0) gives 560731841; 180 itself would not fit. A test calls fenster() first, then liste()
// where it needs waypoints, sets the current waypoint or the selection, and queues the answer to
// an expected box before the command. Results are read from the model, from boxes_->asked and from
// a hook that catches the mean.
int32_t semi(double deg) { return static_cast<int32_t>(std::lround(deg * 2147483648.0 / 180.0)); }

class Form1NeuTest : public form1test::Form1Test {
protected:
    form1test::TestForm1& fenster() {
        ini("[Main]\r\nLang3= 0\r\n");
        form1test::TestForm1& f = starten();
        model::standin().form1.sort = 0;
        return f;
    }
    void liste(const std::vector<std::pair<std::string, double>>& wps) {
        model::ModelState& m = model::state();
        m.Waypl2.Clear();
        m.wayp.clear();
        for (const auto& [n, lat] : wps) {
            model::wayp_rec w;
            w.name = n;
            w.lat = semi(lat);
            w.lon = semi(8.0);
            m.wayp.push_back(w);
        }
        // wayp_max is the last index, not the count: three waypoints give 2, and an empty list
        // gives -1, so the loop below adds no row.
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
    }
};

TEST_F(Form1NeuTest, TheReferencePointBoxTakesTheCurrentWaypointOnce) {
    form1test::TestForm1& f = fenster();
    liste({{"HOME", 47.0}, {"FAR", 47.1}});
    model::ModelState& m = model::state();
    m.wayp_akt = 1;
    m.wayp_geaendert = false;
    ui::refp_GotFocus(f);
    EXPECT_EQ(m.ref_point.name, "FAR");
    EXPECT_EQ(f.refp->itemText(0), QString("FAR"));
    EXPECT_TRUE(m.wayp_geaendert);
    // Distances are measured from the reference point, so FAR is now at 0 and HOME, 0.1 degrees
    // south, is not. This shows that the distances were recomputed, not just the name replaced.
    EXPECT_FLOAT_EQ(m.wayp[1].dist, 0);
    EXPECT_GT(m.wayp[0].dist, 0);
    // A second time: nothing changes, the list is not marked as changed.
    m.wayp_geaendert = false;
    ui::refp_GotFocus(f);
    EXPECT_FALSE(m.wayp_geaendert);
    // No current waypoint: text 2050.
    m.wayp_akt = -1;
    boxes_->answer(platform::vbOK);
    ui::refp_GotFocus(f);
    // The recorded boxes are not cleared in this test, so a count of one also shows that the two
    // earlier calls asked nothing.
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2050));
}

TEST_F(Form1NeuTest, TheMeanNeedsTwoPositionsAndWarnsWhenTheyAreFarApart) {
    fenster();
    liste({{"A", 47.0}, {"B", 47.5}, {"C", 47.0001}});
    std::vector<model::Mittelwert> editor;
    // Collects each mean handed over, so the test can tell a refused command from one that went
    // through.
    ui::form1_nachbarn().neu_mitt = [&](const model::Mittelwert& r) { editor.push_back(r); };
    platform::ListView& lv = model::state().Waypl2;
    // List rows count from 1 while wayp counts from 0: row 1 is A, wayp[0].
    lv.set_selected(1, true);
    boxes_->answer(platform::vbOK);
    ui::neu_mitt_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1190));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbCritical);
    EXPECT_TRUE(editor.empty());

    lv.set_selected(2, true); // A and B, 55 km apart
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::neu_mitt_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1200));
    // The distance box is a warning, not a refusal: once it is answered with OK the mean is still
    // passed on.
    ASSERT_EQ(editor.size(), 1u);
    EXPECT_EQ(editor[0].n, 2);

    // The selection survives the command, so B must be deselected by hand while A stays selected
    // from the start. A and C differ by 0.0001 degrees, about 11 m.
    lv.set_selected(2, false);
    lv.set_selected(3, true); // A and C, close together: no warning
    boxes_->asked.clear();
    ui::neu_mitt_Click();
    EXPECT_TRUE(boxes_->asked.empty());
    // The collected means add up: one from the far pair and one from this pair.
    EXPECT_EQ(editor.size(), 2u);
}

TEST_F(Form1NeuTest, WithoutASymbolTableTheSymbolListSaysSoAndKeepsTheList) {
    fenster();
    liste({{"HOME", 47.0}});
    app::state().gps_symbolsatz = 0;
    model::ModelState& m = model::state();
    const int32_t vorher = m.wayp_max;
    ASSERT_GE(vorher, 0);
    m.wayp_geaendert = true; // no question about saving comes first
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::neu_symb_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(9100));
    // The comparison above would also hold if the text were missing on both sides, so the text
    // itself must not be empty.
    EXPECT_FALSE(boxes_->asked[0].text.empty());
    EXPECT_EQ(m.wayp_max, vorher);
}

TEST_F(Form1NeuTest, TheSymbolListNumbersTheSymbolsByTheirPlace) {
    fenster();
    app::state().gps_symbolsatz = 1;
    model::state().wayp_geaendert = false;
    boxes_->answer(platform::vbOK); // the summary
    ui::neu_symb_Click();
    const model::ModelState& m = model::state();
    // Guards the checks below, which would index an empty list or pass without looking at a row.
    ASSERT_GE(m.wayp_max, 1);
    EXPECT_EQ(m.wayp[0].name.substr(0, 3), "SYM");
    for (int32_t i = 0; i <= m.wayp_max; ++i) {
        const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
        SCOPED_TRACE(w.name);
        // All symbol waypoints share one latitude, 85 degrees: 85 * 2^31 / 180 rounds to
        // 1014089500.
        EXPECT_EQ(w.lat, 1014089500);
        // The comment is looked up through the row's own symbol, so a text paired with the wrong
        // symbol fails here.
        EXPECT_EQ(w.comment, app::symb_ext(w.symbol, 12).text);
        EXPECT_EQ(w.alt, model::alt_none);
    }
}

} // namespace
