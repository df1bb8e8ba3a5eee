// The waypoint list's column widths that the program chooses: at a first start every header
// (in both languages) and a typical value fit; a change of the position format widens the
// position column when its texts no longer fit, and leaves the user's other widths alone.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>

#include <cmath>
#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/twips.h"
#include "form1_fixture.h"

namespace {

int32_t semi(double deg) { return static_cast<int32_t>(std::lround(deg * 2147483648.0 / 180.0)); }

class Form1SpaltenTest : public form1test::Form1Test {
protected:
    // Waypoints of typical length far apart: both hemispheres, three-digit longitudes.
    void liste() {
        model::ModelState& m = model::state();
        m.Waypl2.Clear();
        m.wayp.clear();
        struct W {
            const char* name;
            const char* comment;
            double lat, lon;
            int16_t alt;
        };
        const W ws[] = {{"BRISBANE", "lookout", -26.812345, 152.123456, 1234},
                        {"BERLIN", "square", 52.520008, 13.404954, 34},
                        {"QUITO", "monument", -0.2, -78.5, 2850}};
        for (const W& w : ws) {
            model::wayp_rec r;
            r.name = w.name;
            r.comment = w.comment;
            r.lat = semi(w.lat);
            r.lon = semi(w.lon);
            r.alt = w.alt;
            r.time = 1000000000;
            m.wayp.push_back(r);
        }
        m.wayp_max = static_cast<int32_t>(m.wayp.size()) - 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
    }
    static std::string text_in(int16_t sprache, int n) {
        app::AppState& st = app::state();
        const int16_t vorher = st.sprache;
        st.sprache = sprache;
        std::string t = app::res_txt(n);
        st.sprache = vorher;
        app::res_txt(n);
        return t;
    }
    // Every cell of column k shows its whole text.
    static void zellen_passen(ui::Waypl2View* v, int k) {
        const QFontMetrics fm = v->fontMetrics();
        const platform::ListView& lv = model::state().Waypl2;
        for (long p = 1; p <= lv.Count(); ++p)
            EXPECT_LT(fm.horizontalAdvance(platform::to_qstring(lv.cell(p, k).text)), v->columnWidth(k))
                << "column " << k << ": " << lv.cell(p, k).text;
    }
};

TEST_F(Form1SpaltenTest, FirstStartWidthsFitHeadersInBothLanguagesAndTypicalValues) {
    for (int16_t sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        zuruecksetzen();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        ini("[Main]\r\nLang3= " + std::to_string(sprache) + "\r\n");
        form1test::TestForm1& f = starten();
        const QFontMetrics kopf = f.Waypl2->horizontalHeader()->fontMetrics();
        const int nummern[] = {1650, 180, 2345, 8266, 2220, 2650, 2260};
        for (int k = 0; k < 7; ++k)
            for (int16_t s : {0, 1})
                EXPECT_LT(kopf.horizontalAdvance(platform::to_qstring(text_in(s, nummern[k]))),
                          f.Waypl2->columnWidth(k))
                    << "header " << k << " in language " << s;
        liste();
        QApplication::processEvents();
        for (int k = 0; k < 7; ++k) zellen_passen(f.Waypl2, k);
        // The widths are what a first close stores.
        ASSERT_TRUE(form_->close());
        EXPECT_FALSE(app::ini_read(app::state().profil, "col_main").empty());
    }
}

TEST_F(Form1SpaltenTest, AnotherPositionFormatWidensOnlyThePositionColumn) {
    // The user's own widths, the position column narrow.
    ini("[Main]\r\nLang3= 0\r\n[Standard]\r\ncol_main=900.0 900.0 800.0 700.0 900.0 1500.0 1200.0 0.0\r\n");
    form1test::TestForm1& f = starten();
    const platform::ListView& lv = model::state().Waypl2;
    ASSERT_FLOAT_EQ(lv.header(6).width, 1500.0f); // a stored width is taken as it is
    liste();
    f.posform->setCurrentIndex(2); // degrees, minutes and seconds: the longest texts
    QApplication::processEvents();
    EXPECT_GT(lv.header(6).width, 1500.0f);
    zellen_passen(f.Waypl2, 5);
    const float breit = lv.header(6).width;
    // Back to a shorter format: the column keeps its width; the other columns never moved.
    f.posform->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(lv.header(6).width, breit);
    const float andere[] = {900, 900, 800, 700, 900};
    for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(lv.header(k).width, andere[k - 1]) << k;
}

} // namespace
