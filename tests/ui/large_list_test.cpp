// A list of 100 000 waypoints through the main window: shown, sorted by another order,
// shown in another position format and marked as a whole, with the rows' cells made from the
// records when the view reads them.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QApplication>

#include "app/ini.h"
#include "form1_fixture.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"

namespace {

class LargeList : public form1test::Form1Test {};

int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

TEST_F(LargeList, AHundredThousandWaypointsSortedReformattedAndMarked) {
    ini("[Main]\r\nLang3= 0\r\n");
    form1test::TestForm1& f = starten();
    constexpr int n = 100000;
    app::state().gps_name_len = 10;
    model::wayp_io_rec end;
    model::wayp_import(end, -10);
    for (int i = 0; i < n; ++i) {
        model::wayp_io_rec r;
        r.name = "WP" + std::to_string(i);
        r.lat = semi(-60 + (int64_t{i} * 7919 % 130000) / 1000.0);
        r.lon = semi(-179 + (int64_t{i} * 104729 % 358000) / 1000.0);
        r.alt = static_cast<int16_t>(i * 37 % 4000);
        r.time = 900000000 + i;
        model::wayp_import(r, 0);
    }
    model::wayp_import(end, 1);
    QApplication::processEvents();
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.Waypl2.Count(), n);
    QAbstractItemModel* v = f.Waypl2->model();
    ASSERT_EQ(v->rowCount(), n);

    // By altitude (order 3) through the sort list.
    f.sort->setCurrentIndex(3);
    QApplication::processEvents();
    int16_t vorher = -32768;
    for (long pos = 1; pos <= n; ++pos) {
        const int16_t alt = m.wayp[static_cast<size_t>(model::lv_wp_index(static_cast<int32_t>(pos - 1)))].alt;
        ASSERT_LE(vorher, alt) << pos;
        vorher = alt;
    }
    const int32_t erster = model::lv_wp_index(0);
    EXPECT_EQ(v->data(v->index(0, 0)).toString(), platform::to_qstring(m.wayp[static_cast<size_t>(erster)].name));
    EXPECT_EQ(v->data(v->index(0, 2)).toString().trimmed(), QStringLiteral("0"));

    // UTM through the position format list: the shown position cells follow.
    const QString grad = v->data(v->index(n - 1, 5)).toString();
    f.posform->setCurrentIndex(3);
    QApplication::processEvents();
    const QString utm = v->data(v->index(n - 1, 5)).toString();
    EXPECT_NE(utm, grad);
    std::string zone, x, y;
    const model::wayp_rec& w = m.wayp[static_cast<size_t>(model::lv_wp_index(n - 1))];
    geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, -1, 3);
    EXPECT_TRUE(utm.contains(platform::to_qstring(x))) << utm.toStdString() << " " << x;

    // Every row marked through the view.
    f.Waypl2->selectAll();
    QApplication::processEvents();
    EXPECT_EQ(m.Waypl2.selected_count(), n);
}

} // namespace
