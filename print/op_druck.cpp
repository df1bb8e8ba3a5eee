/*
 * Prints the waypoint list, the routes or both on the current printer. op_Druck runs the printer
 * check first and then builds one Lauf object, which sets font and page limits and takes the
 * waypoint section before the route section. Both sections first measure texts to fix their column
 * widths and only then print, sharing the printer's print position, the page limits, the counters
 * and the time of the last event poll. An abort noticed at a poll rises as an exception to
 * op_Druck, which discards the printout, whereas after an error a PDF file keeps its finished
 * pages.
 */
#include "print/op_druck.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/tempo.h"
#include "geo/geodesy.h"
#include "geo/pos_text.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"

namespace print {

namespace {

// Holds the replaceable clock in a function-local static; while it is empty, uhr falls back on the
// platform timer.
DruckUhr& uhr_fn() {
    static DruckUhr fn;
    return fn;
}

double uhr() {
    return uhr_fn() ? uhr_fn()() : platform::Timer();
}

// The abort flag was found set: the job leaves by its abort path.
struct Abbruch {};

// The degree sign as one Windows-1252 byte, not as UTF-8.
const std::string grad = "\xB0";
constexpr int txt_pdf_behalten = 9104; // the pages printed before an error stay in the PDF file

// 12 becomes " 12", so the number stands off from the word before it in a message.
std::string zahl_mit_blank(int64_t n) {
    return " " + std::to_string(n);
}

// Formats for which the waypoint list gets a zone column. For the others zon_b_ stays 0, so k1_x
// equals zone_x and the coordinates close up.
bool zonen_format(int16_t f) {
    return f == 3 || f == 4 || f == 7 || f == 8 || f == 9;
}

// One run of the printout: the values every section shares.
class Lauf {
public:
    // Keeps references only, so the three arguments must outlive the object. Widths, counters and
    // totals start from the member initialisers, hence one object per printout.
    Lauf(Drucker& d, const DruckAuswahl& a, const DruckFenster& f) : d_(d), a_(a), f_(f) {}

    void run();

private:
    // --- the frame ---
    void abbruch_test() const {
        // The flag can change while events are handled, so this follows a DoEvents. Abbruch has no
        // std::exception base, which lets it pass the handlers inside the run that swallow
        // ordinary errors.
        if (app::jobs().job_abbruch != 0) throw Abbruch{};
    }
    // True once a full second has passed since the last poll. Callers set letzte_abfrage_
    // themselves when they poll.
    bool zeit_um() const { return uhr() >= letzte_abfrage_ + 1; }
    void seitenanfang();
    void fortschritt_wp(int32_t zeile);
    void fortschritt_rt();
    int16_t seite() const { return platform::CInt(d_.page()); }
    // Moves the print position to x, y.
    void an(float x, float y) {
        d_.CurrentX = x;
        d_.CurrentY = y;
    }

    // --- the waypoint list ---
    bool gewaehlt_zeile(int32_t r) const { return !a_.ausw_wm || model::lv_selected(r); }
    void wp_messen();
    void wp_layout();
    void wp_kopf();
    void wp_zeilen();
    void wp_zeile(int32_t r);

    // --- the routes ---
    bool gewaehlt_route(int32_t i) const {
        // Without a route selection every route is printed; with one, an index past the end of
        // routen_m counts as not selected.
        return !a_.ausw_rm ||
               (static_cast<size_t>(i) < a_.routen_m.size() && a_.routen_m[static_cast<size_t>(i)]);
    }
    // One leg row, laid out before it is printed, so that the page check knows its lines.
    struct Bein {
        int32_t bein = 1;          // the leg number
        int32_t k = -1;            // the leg waypoint; -1 when no waypoint bears the key
        std::string key, position; // the key and the position or comment column
        bool werte = false;        // the leg values are printed
        bool tiefer = false;       // they stand one line below the position column
        std::string dist, lauf, kurs, zeit, lauf_zeit, tempo; // "" leaves a column empty
        std::vector<std::string> anw; // the instruction's lines
        bool anw_auf_zeile = true; // its first line is the values' line
        float anw_x = 0;           // where its lines begin
        // Counts the printed lines for the page check and must agree with rt_bein_drucken. Values
        // one line lower with three instruction lines starting beside them give 1 + 1 + 3 - 1 = 4.
        int zeilen() const {
            const int n = 1 + (tiefer ? 1 : 0) + static_cast<int>(anw.size());
            return anw_auf_zeile && !anw.empty() ? n - 1 : n;
        }
    };
    void rt_layout();
    void rt_routen();
    void rt_route(int32_t i);
    Bein rt_bein_planen(int32_t k, const std::string& key, int32_t bein, const std::string& speed,
                        const std::string& korr, const std::string& anw);
    void rt_werte(Bein& z, const geo::pos_rec& pos, const std::string& speed, const std::string& korr);
    void rt_anweisung(Bein& z, const std::string& anw, float x);
    void rt_bein_drucken(const Bein& z);
    // Left edge of the leg values: behind number, key, zone and two coordinates. It moves once,
    // when rt_bein_planen measures the coordinate widths.
    float block_start() const { return rand_ + nr_b_ + name_b_ + zone_b_ + 2 * koord_b_; }
    // Prints right-aligned so that the text ends at ende, and leaves the line open for the next
    // column.
    void rechts(const std::string& text, float ende) {
        d_.CurrentX = ende - d_.text_width(text);
        d_.print(text, false);
    }

    Drucker& d_;
    const DruckAuswahl& a_;
    const DruckFenster& f_;

    // The two limits are heights on the page: a row, or a route heading, that would begin at or
    // below its limit goes to a new page.
    float gap_ = 0, zeilen_grenze_ = 0, kopf_grenze_ = 0, rand_ = 15;
    int32_t zeilen_zahl_ = 0;
    int16_t routen_zahl_ = 0;
    // Minus infinity makes the first zeit_um true, so the first row already polls for events.
    double letzte_abfrage_ = -std::numeric_limits<double>::infinity();

    // waypoint columns: symbol, name, comment, zone, first and second coordinate, distance,
    // bearing
    float sym_b_ = 0, nam_b_ = 0, kom_b_ = 0, zon_b_ = 0, k1_b_ = 0, k2_b_ = 0, dis_b_ = 0, pei_b_ = 0;
    std::string titel1_, titel2_, bezug_;
    float bezug_b_ = 0;
    // Only widths are stored; each column start is summed from the columns to its left, so a
    // changed width moves everything right of it.
    float name_x() const { return rand_ + sym_b_; }
    float kom_x() const { return name_x() + nam_b_; }
    float zone_x() const { return kom_x() + kom_b_; }
    float k1_x() const { return zone_x() + zon_b_; }
    float k2_x() const { return k1_x() + k1_b_; }
    float dis_x() const { return k2_x() + k2_b_; }
    float pei_x() const { return dis_x() + dis_b_; }
    float tabellen_ende() const { return pei_x() + pei_b_; }

    // route columns
    float nr_b_ = 0, dist_b_ = 0, kurs_b_ = 0, zeit_b_ = 0, tempo_b_ = 0, name_b_ = 0, zone_b_ = 0,
          koord_b_ = 0;
    // lauf_zeit_ is in seconds. A negative value means some leg had no usable time, and the total
    // then stays unknown until the next route resets it.
    float lauf_dist_ = 0, lauf_zeit_ = 0;
    geo::pos_rec vorher_{};
    bool vorher_gueltig_ = false; // the route's previous point was found in the list
    float zeilen_hoehe_ = 0;
};

// Following pages are headed by the page number alone; the column headings of wp_kopf are printed
// once and not repeated here.
void Lauf::seitenanfang() {
    d_.new_page();
    d_.CurrentX = rand_;
    d_.print(app::res_txt(txt_seite, std::to_string(seite()), "#", "#"));
    d_.print_line();
}

void Lauf::fortschritt_wp(int32_t zeile) {
    const int32_t wmax = model::state().wayp_max;
    // With a single entry wayp_max is 0, and the test avoids dividing by it. Row 50 with wayp_max
    // 200 gives 0.25.
    if (wmax > 0) app::op_balken(static_cast<float>(zeile) / static_cast<float>(wmax));
    app::op_anz(app::res_txt(txt_fortschritt_wp, zahl_mit_blank(seite()), zahl_mit_blank(zeilen_zahl_), "#"));
    platform::DoEvents();
    abbruch_test();
}

void Lauf::fortschritt_rt() {
    // The bar stays full during the routes; the progress shows in the page and route numbers of
    // the text.
    app::op_balken(1);
    app::op_anz(app::res_txt(txt_fortschritt_rt, zahl_mit_blank(seite()), zahl_mit_blank(routen_zahl_), "#"));
    platform::DoEvents();
    abbruch_test();
}

// --- waypoint list: measuring walk and column layout ---

void Lauf::wp_messen() {
    // Walks the rows that will be printed and widens the columns to their texts, printing nothing.
    // It has to use the same selection test as wp_zeilen, or the widths would not suit the rows.
    const model::ModelState& m = model::state();
    const int16_t symbolsatz = app::state().gps_symbolsatz;
    const std::string& einheit = app::state().einheit_dist_text;
    const int32_t wmax = m.wayp_max;
    for (int32_t r = 0; r <= wmax; ++r) {
        if (gewaehlt_zeile(r)) {
            // r is a row of the displayed list and i the waypoint standing in it: selection goes
            // by row, data by index.
            const int32_t i = model::lv_wp_index(r);
            const model::wayp_rec& w = m.wayp.at(static_cast<size_t>(i));
            auto breiter = [this](float& b, const std::string& t) {
                const float tw = d_.text_width(t);
                if (tw > b) b = tw;
            };
            if (symbolsatz != 0) breiter(sym_b_, app::symb_ext(w.symbol, 0).text);
            breiter(nam_b_, w.name);
            breiter(kom_b_, model::kom_hoehe_i(i));
            // The first selected waypoint with both coordinate texts sets both columns from its y
            // text. After that k1_b_ is no longer 0 and the conversion is skipped for the
            // remaining rows.
            if (k1_b_ == 0) {
                std::string zone, x, y;
                geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, 0, -1);
                if (!x.empty() && !y.empty()) k1_b_ = k2_b_ = d_.text_width(y);
            }
            // Two gaps are added because the distance is printed right-aligned one gap before the
            // bearing, which leaves the other gap on its left.
            const float db = d_.text_width(app::format_dec(w.dist, 1000) + einheit) + 2 * gap_;
            if (db > dis_b_) dis_b_ = db;
        }
        // Stands outside the selection test so that a long stretch of unselected rows still reacts
        // to an abort.
        if (zeit_um()) {
            letzte_abfrage_ = uhr();
            platform::DoEvents();
            abbruch_test();
        }
    }
}

void Lauf::wp_layout() {
    // Formats up to 2 print y before x, the others x before y. The titles are chosen by the same
    // test as the order in wp_zeile, and both have to change together.
    const bool grad_format = f_.posform <= 2;
    titel1_ = app::res_txt(grad_format ? 940 : 960);
    titel2_ = app::res_txt(grad_format ? 930 : 950);
    auto mindestens = [this](float& b, const std::string& t) {
        const float tw = d_.text_width(t);
        if (tw > b) b = tw;
    };
    mindestens(sym_b_, "Sy");
    mindestens(nam_b_, app::res_txt(1650));
    mindestens(kom_b_, app::res_txt(180));
    mindestens(k1_b_, titel1_);
    mindestens(k2_b_, titel2_);
    // One letter wider than the printed title "Zone", which serves as the column's gap, since none
    // is added below.
    if (zonen_format(f_.posform)) zon_b_ = d_.text_width("ZoneW");
    pei_b_ = d_.text_width("000" + grad);
    bezug_ = app::res_txt(txt_bezug, platform::Trim(model::state().ref_point.name));
    bezug_b_ = d_.text_width(bezug_);
    // The reference point's title spans the distance and bearing columns. If it is 120 wide and
    // the columns are 60 and 30, the distance column grows to 90.
    if (static_cast<float>(dis_b_ + pei_b_) < bezug_b_) dis_b_ = bezug_b_ - pei_b_;
    // Without a symbol set the width that "Sy" gave above is dropped again, so the names begin at
    // the margin.
    if (app::state().gps_symbolsatz != 0) sym_b_ += gap_;
    else sym_b_ = 0;
    nam_b_ += gap_;
    kom_b_ += gap_;
    k1_b_ += gap_;
    k2_b_ += gap_;
    // The end includes the left margin. On a page 1000 wide a table ending at 1100 takes 100 from
    // the comment column, but never more than it has; comments that no longer fit are dealt with
    // in wp_zeile.
    const float breite = tabellen_ende();
    if (d_.scale_width() < breite) {
        kom_b_ -= breite - d_.scale_width();
        if (kom_b_ < 0) kom_b_ = 0;
    }
    d_.CurrentX = rand_;
}

// --- waypoint list: page heading ---

void Lauf::wp_kopf() {
    // The title word by word; line breaks count as blanks so that no word is lost.
    std::string titel = f_.wayp_titel;
    for (char& c : titel)
        if (c == '\r' || c == '\n') c = ' ';
    for (;;) {
        const std::string wort = app::get_token(titel, " ") + " ";
        if (wort == " ") break;
        // The word is measured with its trailing blank and moves to a new line whole when it would
        // pass the right edge.
        if (static_cast<float>(d_.CurrentX + d_.text_width(wort)) > d_.scale_width()) {
            d_.print_line();
            d_.CurrentX = rand_;
        }
        d_.print(wort, false);
    }
    d_.print_line();
    d_.print_line();

    d_.CurrentX = rand_;
    d_.print(app::res_txt(260) + f_.posform_text + "   " + f_.datum_text + "   " + app::res_txt(320) +
             " " + f_.sort_text);
    d_.print_line();

    d_.set_font_underline(true);
    // Printing a title ends the line, so the height is kept here and set again for each following
    // column.
    const float y = d_.CurrentY;
    d_.CurrentX = rand_;
    if (app::state().gps_symbolsatz != 0) {
        d_.print("Sy");
        an(name_x(), y);
    }
    d_.print(app::res_txt(1650));
    an(kom_x(), y);
    d_.print(app::res_txt(180));
    an(zone_x(), y);
    if (zonen_format(f_.posform)) {
        d_.print("Zone");
        an(k1_x(), y);
    }
    d_.print(titel1_);
    an(k2_x(), y);
    d_.print(titel2_);
    // Ends flush with the table's right edge; the widening in wp_layout keeps it clear of the
    // second coordinate.
    an(tabellen_ende() - bezug_b_, y);
    d_.print(bezug_);
    d_.print_line();
    d_.set_font_underline(false);
}

// --- waypoint list: rows ---

void Lauf::wp_zeilen() {
    const int32_t wmax = model::state().wayp_max;
    for (int32_t r = 0; r <= wmax; ++r) {
        if (gewaehlt_zeile(r)) {
            ++zeilen_zahl_;
            // zeilen_grenze_ leaves two lines, which is what a row needs when its comment pushes
            // the other columns down.
            if (d_.CurrentY >= zeilen_grenze_) {
                fortschritt_wp(r);
                seitenanfang();
                // fortschritt_wp has just handled events, so the one-second wait starts over.
                letzte_abfrage_ = uhr();
            }
            wp_zeile(r);
        }
        // The last row reports regardless of the clock, so the display ends on the final count.
        if (zeit_um() || r == wmax) {
            letzte_abfrage_ = uhr();
            fortschritt_wp(r);
        }
    }
}

void Lauf::wp_zeile(int32_t r) {
    const model::ModelState& m = model::state();
    const app::AppState& st = app::state();
    const int32_t i = model::lv_wp_index(r);
    const model::wayp_rec& w = m.wayp.at(static_cast<size_t>(i));
    // Top of the row. Each print ends the line, so every further cell goes back to this height.
    float oben = d_.CurrentY;
    d_.CurrentX = rand_;
    // Marks selected rows by colour only when the whole list is printed; in a printout of the
    // selection every row would be marked. A single marked row is not coloured either.
    if (!a_.ausw_wm && st.druck_sw && m.wayp_markiert >= 2 && model::lv_selected(r)) d_.set_fore_color(255);

    if (st.gps_symbolsatz != 0) {
        d_.print(app::symb_ext(w.symbol, 0).text);
        an(name_x(), oben);
    }
    d_.print(w.name);
    an(kom_x(), oben);
    const std::string kom = model::kom_hoehe_i(i);
    d_.print(kom);
    std::string zone, x, y;
    geo::pos_text(geo::pos_rec{w.lat, w.lon}, zone, x, y, 0, -1);
    const bool grad_format = f_.posform <= 2;
    const std::string& erste = grad_format ? y : x;
    const std::string& zweite = grad_format ? x : y;
    d_.CurrentX = zone_x();
    // A comment wider than its column pushes the rest of the row one line down.
    if (d_.text_width(kom) <= kom_b_) d_.CurrentY = oben;
    else oben = d_.CurrentY;
    if (zonen_format(f_.posform)) {
        d_.print(zone);
        an(k1_x(), oben);
    }
    d_.print(erste);
    an(k2_x(), oben);
    d_.print(zweite);
    const std::string dist = app::format_dec(w.dist, 1000) + st.einheit_dist_text;
    const std::string peil = platform::Format(static_cast<double>(w.bearing), "000") + grad;
    an(pei_x() - gap_ - d_.text_width(dist), oben);
    d_.print(dist);
    an(pei_x(), oben);
    d_.print(peil);
    // The next row may be unselected and must not inherit the colour.
    d_.set_fore_color(0);
}

// --- routes: opening and column layout ---

void Lauf::rt_layout() {
    if (a_.ausw_w) {
        d_.print_line();
        d_.print_line();
        // Below the waypoint list the routes go on the same page unless less than a fifth of it is
        // left: with a height of 1000 a new page starts from 800 on.
        const float schwelle = static_cast<float>(static_cast<double>(d_.scale_height()) * 0.8);
        if (schwelle <= d_.CurrentY) seitenanfang();
    }
    d_.CurrentX = rand_;
    // Title and format line are needed only here, because wp_kopf has already printed them when
    // there is a waypoint list.
    if (!a_.ausw_w) {
        d_.print(f_.wayp_titel);
        d_.print_line();
        d_.CurrentX = rand_;
        d_.print(app::res_txt(txt_route_format) + "   " + f_.posform_text + "   " + f_.datum_text);
        d_.print_line();
    }
    d_.CurrentX = rand_;
    // These widths come from sample texts rather than from the legs, unlike the waypoint columns,
    // which are measured from the data.
    nr_b_ = d_.text_width("00") + gap_;
    dist_b_ = d_.text_width("000000.0") + gap_;
    kurs_b_ = d_.text_width("000" + grad) + gap_;
    zeit_b_ = d_.text_width("d00:00") + gap_;
    tempo_b_ = d_.text_width("100.0 " + app::state().einheit_speed_text) + gap_;
    // 0 means not yet measured; rt_bein_planen fills both widths from the first waypoint it finds.
    koord_b_ = zone_b_ = 0;
    float breiteste = 0;
    const model::ModelState& m = model::state();
    for (int32_t i = 0; i <= m.route_max; ++i) {
        if (!gewaehlt_route(i)) continue;
        // A copy, because get_token takes each key off the string. The widest key of all selected
        // routes sets the name column, so the routes share one layout.
        std::string keys = m.route.at(static_cast<size_t>(i)).keys;
        while (!keys.empty()) {
            const float tw = d_.text_width(app::get_token(keys, "$"));
            if (tw > breiteste) breiteste = tw;
        }
    }
    name_b_ = breiteste + 3 * gap_;
}

// --- routes: headings and leg rows ---

void Lauf::rt_routen() {
    const int32_t rmax = model::state().route_max;
    for (int32_t i = 0; i <= rmax; ++i) {
        if (gewaehlt_route(i)) {
            ++routen_zahl_;
            rt_route(i);
        }
        if (zeit_um() || i == rmax) {
            letzte_abfrage_ = uhr();
            fortschritt_rt();
        }
    }
}

// Prints a heading and then one row per key. Each row is planned first, then checked against the
// page end and only then printed.
void Lauf::rt_route(int32_t i) {
    const model::route_rec& rt = model::state().route.at(static_cast<size_t>(i));
    // kopf_grenze_ leaves ten lines, so a heading does not stand at the foot of a page without
    // legs.
    if (d_.CurrentY >= kopf_grenze_) {
        fortschritt_rt();
        seitenanfang();
    }
    if (app::state().druck_sw) {
        int32_t farbe = app::color_rgb(rt.color);
        // White would be invisible on paper and is printed as black.
        if (farbe == 0xFFFFFF) farbe = 0;
        d_.set_fore_color(farbe);
    }
    d_.print_line();
    d_.CurrentX = rand_;
    d_.set_font_underline(true);
    // The number is the place in the whole route list, not in the selection: index 4 prints as
    // "05" even if it is the only route chosen.
    d_.print(app::res_txt(txt_route_kopf, platform::Format(static_cast<double>(i + 1), "00 ") +
                                              platform::Trim(rt.name), "#", "#"));
    d_.set_font_underline(false);
    d_.set_fore_color(0);
    d_.print_line();
    lauf_dist_ = 0;
    lauf_zeit_ = 0;
    vorher_gueltig_ = false;
    // Four parallel lists separated by "$", again copied because they are consumed. One token must
    // be taken from each per leg, or speeds, corrections and instructions would slip against the
    // keys; the keys decide how many legs there are.
    std::string keys = rt.keys, speeds = rt.speeds, korr = rt.korr, anw = rt.instr;
    int32_t bein = 1;
    const model::ModelState& m = model::state();
    while (!keys.empty()) {
        const std::string key = app::get_token(keys, "$");
        const std::string sp = app::get_token(speeds, "$");
        const std::string ko = app::get_token(korr, "$");
        const std::string an = app::get_token(anw, "$");
        int32_t k = -1;
        // If several waypoints bear the key, the one with the lowest index wins.
        for (int32_t j = 0; j <= m.wayp_max; ++j) {
            if (model::wayp_key(j) == key) {
                k = j;
                break;
            }
        }
        const Bein z = rt_bein_planen(k, key, bein, sp, ko, an);
        // The row check reserves the lines the row needs (two at least).
        const int zeilen = std::max(2, z.zeilen());
        // With a page height of 1000 and a line height of 20, a row of up to two lines may start
        // above 960, one of four lines only above 920.
        const float grenze = zeilen <= 2 ? zeilen_grenze_ : d_.scale_height() - static_cast<float>(zeilen) * zeilen_hoehe_;
        if (d_.CurrentY >= grenze) seitenanfang();
        rt_bein_drucken(z);
        ++bein;
    }
}

// Works out the texts and places of a row without printing. It also advances the previous point
// and the running totals, so it must be called once per leg, in route order.
Lauf::Bein Lauf::rt_bein_planen(int32_t k, const std::string& key, int32_t bein, const std::string& speed,
                                const std::string& korr, const std::string& anw) {
    Bein z;
    z.bein = bein;
    z.k = k;
    z.key = key;
    // A key that no waypoint bears prints as its name alone, with empty values.
    if (k < 0) {
        if (bein > 1) rt_anweisung(z, anw, block_start());
        return z;
    }
    const model::wayp_rec& w = model::state().wayp.at(static_cast<size_t>(k));
    const geo::pos_rec pos{w.lat, w.lon};
    std::string zone, x, y;
    geo::pos_text(pos, zone, x, y, 0, -1);
    // Measured once and then kept, so the value columns of all later rows stay in line.
    if (koord_b_ == 0) {
        koord_b_ = d_.text_width(platform::Trim(x)) + gap_;
        zone_b_ = d_.text_width(platform::Trim(zone)) + gap_;
    }
    // With r_k the coordinates are shown, ordered as in the waypoint list; otherwise the comment
    // text takes their place.
    if (a_.r_k && f_.posform <= 2) z.position = y + "  " + x;
    else if (a_.r_k) z.position = zone + "  " + x + "  " + y;
    else z.position = model::kom_hoehe_i(k);
    if (bein > 1) {
        // The position text would run into the values. If its column begins at 200 and the values
        // at 400, a text 250 wide ends at 450 and the values move down.
        z.tiefer = block_start() < rand_ + nr_b_ + name_b_ + d_.text_width(z.position);
        if (vorher_gueltig_) {
            rt_werte(z, pos, speed, korr);
        } else {
            // The point before was not found: this leg has no known start.
            lauf_zeit_ = -1;
            rt_anweisung(z, anw, block_start());
        }
        // Needs the start that rt_werte left in anw_x, so it comes after it. Without values the
        // instruction was already laid out above.
        if (z.werte) rt_anweisung(z, anw, z.anw_x);
    }
    // Replaced only after the leg has been computed, since rt_werte measures from the old point.
    vorher_ = pos;
    vorher_gueltig_ = true;
    return z;
}

void Lauf::rt_werte(Bein& z, const geo::pos_rec& pos, const std::string& speed, const std::string& korr) {
    const app::AppState& st = app::state();
    float dist = 0;
    int16_t peilung = 0;
    geo::dist_int(pos, vorher_, dist, peilung);
    lauf_dist_ += dist;
    z.werte = true;
    z.dist = platform::Format(dist, "0.0 ") + st.einheit_dist_text;
    z.lauf = platform::Format(lauf_dist_, "0.0 ") + st.einheit_dist_text;
    try {
        z.kurs = platform::Format(static_cast<double>(geo::angle_add(peilung, korr)), "000") + grad;
    } catch (const std::exception&) {
        // A correction beyond any course leaves the column empty.
    }
    const float b = block_start();
    // Provisional start of the instruction right behind the course; it holds when the leg has no
    // speed and the columns after the course stay empty.
    z.anw_x = b + 2 * dist_b_ + d_.text_width(z.kurs);
    const float tempo = static_cast<float>(platform::Val(speed));
    // Written as a negation so that NaN takes this way as well as zero and negative speeds. The
    // leg keeps its distance and course but has no times.
    if (!(tempo > 0)) {
        lauf_zeit_ = -1;
        return;
    }
    // A speed so small that the time has no whole number of seconds leaves the times empty.
    const auto sekunden = [](float t) { return std::isfinite(t) && t < 2147483647.5f; };
    // Gives seconds: distance 10, speed 50 and fakt_dist 1000 make 10 / 50 * 1000 / 1000 * 3600 =
    // 720.
    const float bein_zeit = dist / tempo * st.fakt_dist / 1000 * 3600;
    // Checked before CLng so that the value fits 32 bits. As a float the limit is 2147483648, and
    // the next smaller float, 2147483520, still fits.
    if (sekunden(bein_zeit)) {
        z.zeit = platform::Trim(app::duration_text(platform::CLng(bein_zeit), false));
        if (lauf_zeit_ >= 0) lauf_zeit_ += bein_zeit;
    } else {
        lauf_zeit_ = -1;
    }
    // Once a leg without a time has left the total open, the running time stays empty.
    if (lauf_zeit_ >= 0 && !sekunden(lauf_zeit_)) lauf_zeit_ = -1;
    if (lauf_zeit_ >= 0) z.lauf_zeit = platform::Trim(app::duration_text(platform::CLng(lauf_zeit_), false));
    try {
        z.tempo = app::pad_left(app::tempo_text(tempo * 1000 / st.fakt_speed, 1000, "-"), 5, " ") +
                  st.einheit_speed_text;
    } catch (const std::exception&) {
        z.tempo.clear();
    }
    // The speed column is in use, so the instruction starts behind it; one gap is taken back
    // because each instruction line is printed with a leading blank.
    if (!z.tempo.empty()) z.anw_x = b + 2 * dist_b_ + kurs_b_ + 2 * zeit_b_ + tempo_b_ - gap_;
}

// Splits the instruction into lines and settles where they begin. Every way through leaves at
// least one line, which rt_bein_drucken needs to end the row.
void Lauf::rt_anweisung(Bein& z, const std::string& anw, float x) {
    const std::string text = platform::Trim(anw);
    const float rand_rechts = d_.scale_width();
    z.anw_x = x;
    z.anw_auf_zeile = true;
    // An empty instruction still gives one empty line, since printing it is what closes the row.
    if (text.empty() || d_.text_width(text) <= rand_rechts - x) {
        z.anw = {text};
        return;
    }
    std::vector<std::string> woerter;
    {
        std::string rest = text;
        while (!rest.empty()) {
            const std::string w = app::get_token(rest, " ");
            if (!w.empty()) woerter.push_back(w);
        }
    }
    // The instruction keeps its column beside the values when its widest word fits there;
    // otherwise it goes below the row, where the position column begins.
    float breitestes = 0;
    for (const std::string& w : woerter) breitestes = std::max(breitestes, d_.text_width(" " + w));
    // With the right edge at 1000 and x at 900 there is room for 100; a word of 130 sends the
    // whole instruction below the row, where the column is wider.
    if (rand_rechts - x < breitestes) {
        z.anw_x = rand_ + nr_b_ + name_b_;
        z.anw_auf_zeile = false;
    }
    const float platz = rand_rechts - z.anw_x;
    const auto passt = [&](const std::string& t) { return d_.text_width(" " + t) <= platz; };
    std::string zeile;
    for (const std::string& w : woerter) {
        // Fills lines greedily: a word joins the current line while it fits, otherwise the line is
        // stored and the word begins the next one.
        const std::string mit = zeile.empty() ? w : zeile + " " + w;
        if (passt(mit)) {
            zeile = mit;
            continue;
        }
        if (!zeile.empty()) z.anw.push_back(zeile);
        zeile = w;
        // A word wider than the whole column is broken where it reaches the edge.
        while (zeile.size() > 1 && !passt(zeile)) {
            // Cuts from the end until the piece fits, but keeps at least one character, so the
            // rest shrinks each time and the loop ends even on a very narrow column. The remainder
            // goes on collecting words.
            size_t n = zeile.size() - 1;
            while (n > 1 && !passt(zeile.substr(0, n))) --n;
            z.anw.push_back(zeile.substr(0, n));
            zeile = zeile.substr(n);
        }
    }
    if (!zeile.empty()) z.anw.push_back(zeile);
}

// Prints a planned row from left to right. Passing false to print keeps the line open, so only the
// horizontal position has to be set between columns.
void Lauf::rt_bein_drucken(const Bein& z) {
    d_.CurrentX = rand_;
    d_.print(platform::Format(static_cast<double>(z.bein), "00 "), false);
    d_.CurrentX = rand_ + nr_b_;
    d_.print(z.key, false);
    d_.CurrentX = rand_ + nr_b_ + name_b_;
    if (z.k >= 0) d_.print(z.position, false);
    // The first point has no leg leading to it, so its row ends after the position.
    if (z.bein == 1) {
        d_.print_line();
        return;
    }
    if (z.tiefer) d_.print_line();
    const float b = block_start();
    d_.CurrentX = b;
    if (z.werte) {
        rechts(z.dist, b + dist_b_ - gap_);
        rechts(z.lauf, b + 2 * dist_b_ - gap_);
        d_.CurrentX = b + 2 * dist_b_;
        d_.print(z.kurs, false);
        if (!z.zeit.empty()) rechts(z.zeit, b + 2 * dist_b_ + kurs_b_ + zeit_b_ - gap_);
        if (!z.lauf_zeit.empty()) rechts(z.lauf_zeit, b + 2 * dist_b_ + kurs_b_ + 2 * zeit_b_ - gap_);
        if (!z.tempo.empty()) rechts(z.tempo, b + 2 * dist_b_ + kurs_b_ + 2 * zeit_b_ + tempo_b_ - gap_);
    }
    if (!z.anw_auf_zeile) d_.print_line();
    // These prints end their line, and the last one also closes the row; for that reason the
    // values above leave the line open.
    for (const std::string& zeile : z.anw) {
        d_.CurrentX = z.anw_x;
        d_.print(" " + zeile);
    }
}

// Sets up the page and runs the chosen sections, then closes the document. Errors and aborts are
// left to op_Druck.
void Lauf::run() {
    Drucker& d = d_;
    // The list font and the page measures; a step that fails keeps its value.
    auto versuch = [](auto&& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    // Font and size come before the measurements, because every width and height below depends on
    // them.
    versuch([&] { d.set_font_name("Arial"); });
    versuch([&] { d.set_font_size(11); });
    versuch([&] { gap_ = d.text_width("B"); });
    versuch([&] { zeilen_hoehe_ = d.text_height("W"); });
    // With a height of 1000 and lines of 20 the row limit is 960 and the heading limit below is
    // 800.
    versuch([&] { zeilen_grenze_ = d.scale_height() - 2 * d.text_height("W"); });
    versuch([&] { kopf_grenze_ = d.scale_height() - 10 * d.text_height("W"); });
    // The printer object outlives a printout, so underline, colour and position are put back to a
    // known start.
    d.set_font_underline(false);
    d.set_fore_color(0);
    d.CurrentX = 0;
    d.CurrentY = 0;

    app::op_anz(app::res_txt(txt_layout));
    platform::DoEvents();
    rand_ = 15;
    if (a_.ausw_w) {
        wp_messen();
        wp_layout();
        wp_kopf();
        wp_zeilen();
    }
    if (a_.ausw_r) {
        rt_layout();
        rt_routen();
    }

    // The abort flag is not tested from here on, so the events handled below no longer stop the
    // job.
    app::job_windows().set_abbr_visible(false);
    platform::DoEvents();
    app::op_balken(1);
    // The page number is read while the document is still open.
    app::op2_anz(app::res_txt(txt_fertig, zahl_mit_blank(d.page()), zahl_mit_blank(zeilen_zahl_),
                              zahl_mit_blank(routen_zahl_)));
    platform::DoEvents();
    d.end_doc();
}

// Discards what was printed so far; errors of the printer no longer count.
void verwerfen(Drucker& d) {
    try {
        d.kill_doc();
    } catch (const std::exception&) {
    }
    // A separate try block, so the document is ended even when discarding it has failed.
    try {
        d.end_doc();
    } catch (const std::exception&) {
    }
}

} // namespace

// Returns the clock used before so that the caller can put it back; an empty function restores the
// platform timer.
DruckUhr set_druck_uhr(DruckUhr u) {
    DruckUhr old = std::move(uhr_fn());
    uhr_fn() = std::move(u);
    return old;
}

// Runs in two stages: up to the printer check nothing has been printed, so an error is only
// reported. After it, each failure must also finish or discard the open document.
void op_Druck(const DruckAuswahl& auswahl, const DruckFenster& fenster) {
    try {
        app::op_anz("");
        platform::DoEvents();
        if (!auswahl.ausw_w && !auswahl.ausw_r) {
            app::op2_anz(app::res_txt(txt_nichts_gedruckt));
            return;
        }
        // The test strip belongs to the printout of the drawing alone.
        state().strip_sichtbar = false;
        int16_t quer = 0;
        if (!drucker_pruefen(quer)) {
            app::op2_anz(app::res_txt(txt_nichts_gedruckt));
            return;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "op_Druck");
        return;
    }

    model::HourglassPointer sanduhr;
    // Fetched only after the check, because the choice dialog may replace the current printer and
    // an earlier reference would then point to a destroyed object.
    Drucker& d = drucker();
    try {
        Lauf lauf(d, auswahl, fenster);
        lauf.run();
    } catch (const Abbruch&) {
        app::op2_anz(app::res_txt(txt_abgebrochen));
        verwerfen(d);
    } catch (const std::exception& e) {
        // A non-empty target marks a printout into a PDF file. If asking for it fails too, the
        // error is handled as on a paper printer.
        std::string ziel;
        try {
            ziel = d.pdf_ziel();
        } catch (const std::exception&) {
        }
        if (!ziel.empty()) {
            // A PDF file keeps the pages made so far, and the message says where they are.
            const std::string behalten = app::res_txt(txt_pdf_behalten, ziel);
            platform::MsgBox(std::string(e.what()) + " in op_Druck\r\n" + behalten, platform::vbCritical,
                             platform::app_title());
            try {
                // Closes the file with the pages made so far instead of discarding them.
                d.end_doc();
            } catch (const std::exception&) {
            }
            app::op2_anz(behalten);
            return;
        }
        platform::report_error(e, "op_Druck");
        // A failed printout does not stay open for the next one.
        verwerfen(d);
        app::op2_anz(app::res_txt(txt_abgebrochen));
    }
}

} // namespace print
