// The texts of the window translation that need no window: "&" doubling and the entries of
// the lists built from texts and unit names.
#include "app/translation_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "support/language_texts.h"

namespace {

using app::res_txt;

// Each "&" is doubled on its own, whatever stands beside it: "&&" becomes four, not two. A second
// pass over the same text would therefore double again.
TEST(AmpDoppeln, DoublesEveryAmpersand) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},          {"Bahnhof", "Bahnhof"}, {"&", "&&"},
        {"A&B", "A&&B"},   {"&&", "&&&&"},         {"&x&", "&&x&&"},
        {"R&D & Co&", "R&&D && Co&&"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::amp_doppeln(c.in), c.out) << c.in;
}

// The state and the loaded texts are global and outlive a single test, so the constructor sets
// both up and the destructor resets them for whatever test runs next.
class TranslationTexts : public ::testing::Test {
protected:
    TranslationTexts() {
        app::reset_state();
        testsupport::load_shipped_texts();
    }
    ~TranslationTexts() override {
        app::res_txt_reset();
        app::reset_state();
    }
};

// The coordinate format decides entries 8 and 9: formats 0 to 2 give texts 930 and 940, the grid
// formats 960 and 950.
TEST_F(TranslationTexts, SortListNamesTheCoordinatesOfTheFormat) {
    const std::vector<int> grad_formats = {0, 1, 2};
    // -1 belongs with the grid formats, so a plain "below 3" check would sort it wrongly.
    const std::vector<int> grid_formats = {-1, 3, 4, 10, 11};
    for (int f : grad_formats) {
        const std::vector<std::string> t = app::sort_liste_texte(f);
        // A fatal check, because the indexing below would read past the end of a shorter list.
        ASSERT_EQ(t.size(), 14u);
        EXPECT_EQ(t[8], res_txt(930)) << f;
        EXPECT_EQ(t[9], res_txt(940)) << f;
    }
    for (int f : grid_formats) {
        const std::vector<std::string> t = app::sort_liste_texte(f);
        EXPECT_EQ(t[8], res_txt(960)) << f;
        EXPECT_EQ(t[9], res_txt(950)) << f;
    }
    // The entries outside 8 and 9 are checked for format 0 alone: 0 to 7 in the loop, 10 to 13 one
    // by one.
    const std::vector<std::string> t = app::sort_liste_texte(0);
    const std::vector<int> order = {1650, 2330, 180, 2345, 2220, 2230, 1080, 2260};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(t[i], res_txt(order[i])) << i;
    EXPECT_EQ(t[10], res_txt(1450));
    EXPECT_EQ(t[11], res_txt(1090));
    EXPECT_EQ(t[12], res_txt(1100));
    EXPECT_EQ(t[13], res_txt(2340));
}

TEST_F(TranslationTexts, PanelListsCarryTheCurrentUnits) {
    app::AppState& st = app::state();
    // Three different units, so that a list taking the wrong one fails.
    st.einheit_dist_text = "mi";
    st.einheit_speed_text = "kt";
    st.einheit_hoehe_text = "ft";
    EXPECT_EQ(app::Lfarbe_sel_texte(),
              (std::vector<std::string>{res_txt(5993), res_txt(3210) + " (kt)",
                                        res_txt(2345) + " (ft)", res_txt(5994) + " (ft/min)",
                                        res_txt(4536) + " (%)", res_txt(4535)}));
    // Here a unit follows a blank without brackets, as in text 3160 + " mi".
    EXPECT_EQ(app::tr_interv_texte(),
              (std::vector<std::string>{res_txt(5630), res_txt(3160), res_txt(3160) + " mi",
                                        res_txt(5950), res_txt(3170),
                                        res_txt(3170) + " " + res_txt(4470), res_txt(2345),
                                        res_txt(2345) + " ft"}));
    // These share texts with the colour list, but speed and height units are left out and only
    // "(%)" stays.
    EXPECT_EQ(app::zeigen_diag_y_texte(),
              (std::vector<std::string>{res_txt(3210), res_txt(2345), res_txt(5994),
                                        res_txt(4536) + " (%)", res_txt(4535)}));
    EXPECT_EQ(app::zeigen_diag_x_texte(),
              (std::vector<std::string>{res_txt(6480), res_txt(6481), res_txt(6482)}));
    // The colour list's unit is what follows its first "(" (the drawing reads it so).
    EXPECT_EQ(app::Lfarbe_sel_texte()[1].substr(app::Lfarbe_sel_texte()[1].find('(')), "(kt)");
}

} // namespace
