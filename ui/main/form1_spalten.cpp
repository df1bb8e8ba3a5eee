// The widths of the waypoint list's columns that the program chooses itself: the defaults of
// a first start and the position column after a change of the position format. A width the
// user chose is only ever widened, never narrowed.
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Room beside a cell's and a header's text (the cell margins and the header's frame).
constexpr int rand_zelle = 14;
constexpr int rand_kopf = 18;

geo::pos_rec grad(double lat, double lon) {
    constexpr double semi = 2147483648.0 / 180.0;
    return {static_cast<int32_t>(std::lround(lat * semi)), static_cast<int32_t>(std::lround(lon * semi))};
}

// Typical positions: both hemispheres, three-digit longitudes.
const std::vector<geo::pos_rec>& muster_orte() {
    static const std::vector<geo::pos_rec> orte = {grad(-26.812345, 152.123456), grad(52.520008, -13.404954),
                                                   grad(47.376887, 8.541694)};
    return orte;
}

// The texts of one language: the headers of the columns, for both header kinds the distance
// column can have.
std::vector<std::vector<std::string>> kopf_texte() {
    static const std::vector<std::vector<int>> nummern = {{1650}, {180}, {2345}, {8266}, {2220, 8267, 1450},
                                                          {2650}, {2260}};
    std::vector<std::vector<std::string>> out(nummern.size());
    if (!app::res_txt_geladen()) return out;
    app::AppState& st = app::state();
    const int16_t vorher = st.sprache;
    for (int16_t s = 0; s < std::max<int16_t>(st.sprachen_anz, 2); ++s) {
        st.sprache = s;
        for (size_t k = 0; k < nummern.size(); ++k)
            for (int n : nummern[k]) out[k].push_back(app::res_txt(n));
    }
    st.sprache = vorher;
    app::res_txt(nummern[0][0]); // the current language's table again
    out[4].push_back(st.einheit_dist_text);
    return out;
}

std::string position_muster_breitest(const QFontMetrics& fm, int& breite) {
    std::string breitester;
    breite = 0;
    for (const geo::pos_rec& p : muster_orte()) {
        std::string t;
        try {
            t = model::position_spalte_text(p);
        } catch (const std::exception&) {
            continue; // a format that cannot show this place
        }
        const int b = fm.horizontalAdvance(platform::to_qstring(t));
        if (b > breite) {
            breite = b;
            breitester = t;
        }
    }
    return breitester;
}

} // namespace

void Waypl2View::mindestens(int k, int px) {
    platform::ListView& lv = model_->list();
    if (k < 1 || k > lv.column_count() || lv.header(k).width <= 0) return;
    if (px_from_twips(this, lv.header(k).width) >= px) return;
    lv.set_header_width(k, static_cast<float>(std::ceil(twips_from_px(this, px))));
}

void Waypl2View::standard_breiten(const std::vector<int>& spalten) {
    const QFontMetrics zelle = fontMetrics();
    const QFontMetrics kopf = horizontalHeader()->fontMetrics();
    const auto b = [&zelle](const std::string& t) { return zelle.horizontalAdvance(platform::to_qstring(t)); };
    const std::vector<std::vector<std::string>> koepfe = kopf_texte();
    int pos_breite = 0;
    position_muster_breitest(zelle, pos_breite);
    // Typical values: a name of eight capitals, a short comment, a five-digit altitude, a
    // symbol code, a distance, two positions and a date.
    const std::vector<int> werte = {b("WAYPOINT"), b("a comment text"), b("12345 "), b("123"),
                                    b("12345.6"), pos_breite, b(app::time_text(1000000000, 1))};
    for (size_t k = 0; k < werte.size(); ++k) {
        if (!spalten.empty() && std::find(spalten.begin(), spalten.end(), static_cast<int>(k) + 1) == spalten.end())
            continue;
        int px = werte[k] + rand_zelle;
        for (const std::string& t : koepfe[k])
            px = std::max(px, kopf.horizontalAdvance(platform::to_qstring(t)) + rand_kopf);
        mindestens(static_cast<int>(k) + 1, px);
    }
    apply_widths();
}

void Waypl2View::position_breite() {
    constexpr int spalte = 5; // the position column, from 0
    const QFontMetrics zelle = fontMetrics();
    int px = 0;
    position_muster_breitest(zelle, px);
    const platform::ListView& lv = model_->list();
    const int oben = std::max(0, rowAt(0));
    const int anzahl = std::max(1, viewport()->height() / std::max(1, rowHeight(0)) + 1);
    for (int r = oben; r < std::min<int>(oben + anzahl, static_cast<int>(lv.Count())); ++r)
        px = std::max(px, zelle.horizontalAdvance(platform::to_qstring(lv.cell(r + 1, spalte).text)));
    mindestens(spalte + 1, px + rand_zelle);
    apply_widths();
}

} // namespace ui
