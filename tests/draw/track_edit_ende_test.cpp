// The end of the track edit mode (a running trim undone, the range parked, the panels and the
// hand-drawing and follow options off) and the one-second warning of the evaluation box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "track_edit_fixture.h"

namespace {

class EditEnde : public TrackEditFixture {
protected:
    void SetUp() override {
        TrackEditFixture::SetUp();
        draw::TrackNachbarn& n = draw::track_nachbarn();
        n.trim_rahmen_verbergen = [this] { aufrufe.push_back("TrimT"); };
        n.edit_panel_verbergen = [this] { aufrufe.push_back("zeich_pu"); };
        app::state().zeich_einst.zeich_st.handz.value = 1;
        draw::auswert_panel().auto_pan = 1;
        // A track of four points; a trim took its copy and removed two of them.
        draw::DrawState& d = draw::state();
        d.trackp.assign(4, draw::trackp_rec{});
        for (int i = 0; i < 4; ++i) d.trackp[static_cast<size_t>(i)].text = std::to_string(i);
        d.trackp_max = 3;
        draw::track_loeschen(draw::tl_trim_kopie);
        d.trackp.resize(2);
        d.trackp_max = 1;
    }
    std::vector<std::string> aufrufe;
};

} // namespace

TEST_F(EditEnde, ARunningTrimEndsWithItsPointsBack) {
    app::AppState& a = app::state();
    a.zeich_einst.trim_aktiv = true;
    a.mark_von = 10;
    a.mark_bis = 20;
    draw::trim_beenden();
    EXPECT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(draw::state().trackp[3].text, "3");
    EXPECT_FALSE(a.zeich_einst.trim_aktiv);
    EXPECT_FALSE(a.zeich_einst.track_edit_aktiv);
    EXPECT_EQ(aufrufe, (std::vector<std::string>{"TrimT", "zeich_pu"}));
    EXPECT_EQ(a.mark_von, -10);
    EXPECT_EQ(a.mark_bis, -20);
    EXPECT_EQ(a.zeich_einst.zeich_st.handz.value, 0);
    EXPECT_EQ(draw::auswert_panel().auto_pan, 0);
}

TEST_F(EditEnde, WithoutATrimNothingIsUndoneAndAnUnusableRangeStays) {
    app::AppState& a = app::state();
    a.mark_von = 3;
    a.mark_bis = 0;
    draw::trim_beenden();
    EXPECT_EQ(draw::state().trackp_max, 1);
    EXPECT_TRUE(zbe.auftraege.empty());
    EXPECT_EQ(aufrufe, std::vector<std::string>{"zeich_pu"});
    EXPECT_EQ(a.mark_von, 3);
    EXPECT_EQ(a.mark_bis, 0);
    EXPECT_FALSE(a.zeich_einst.track_edit_aktiv);
    // The copy stays for a later edit mode.
    EXPECT_TRUE(draw::state().rueckgaengig_an);
}

TEST_F(EditEnde, TheWarningShowsForOneSecondAtTheBoxsPrintLine) {
    draw::AuswertPanel& m = draw::auswert_panel();
    m.Ausw.print("a", true);
    m.Ausw.print("b", true);
    std::vector<std::pair<bool, int16_t>> gezeigt;
    draw::auswert_nachbarn().warn_anzeigen = [&] { gezeigt.emplace_back(m.Warn_visible, m.Warn_zeile); };
    draw::warn_blinken("Careful");
    EXPECT_EQ(m.Warn_caption, "Careful");
    EXPECT_EQ(gezeigt, (std::vector<std::pair<bool, int16_t>>{{true, 2}, {false, 2}}));
    EXPECT_EQ(zeit.schlafen_ms, 1000);
    EXPECT_EQ(zeit.pumpen, 0);  // no window events run meanwhile
}
