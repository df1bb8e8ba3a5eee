#include "engine/web_karte.h"

#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/karte_bilder.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "engine/massstab.h"
#include "engine/rahmen.h"
#include "engine/sicht.h"
#include "engine/zeichnen.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "print/druck_hilfen.h"

namespace engine {

namespace {

constexpr double pi = 3.14159265358979;
constexpr double erdumfang = 2 * pi * 6378137;
using geo::semi_rad;

// Texts of the branch.
constexpr int txt_massstab_zu_klein = 5336;
constexpr int txt_laedt = 2360;
constexpr int txt_zeitlimit = 6542;
constexpr int txt_abgebrochen = 2656;
constexpr int txt_druckt = 4995;
// Our own: the status after a load, the refused template, the mode without an address, the
// failed load (its message and its status).
constexpr int txt_fertig = 9722;
constexpr int txt_vorlage_verboten = 9723;
constexpr int txt_vorlage_leer = 9724;
constexpr int txt_laden_gescheitert = 9727;
constexpr int txt_nicht_geladen = 9976;

WebBrowser* g_browser = nullptr;
void (*g_ohne_browser)() = nullptr;
WebKarteState g_web;

// A key of the section Main, with its documented default.
std::string lesen(const char* name) {
    for (const app::IniKey& k : app::ini_main_keys())
        if (std::string_view(name) == k.name) return app::ini_read_key("Main", k);
    return app::ini_read("Main", name);
}

// The templates of the settings, each read once (an empty value stays to be read again).
void vorlagen_lesen(WebKarteState& w) {
    static const char* const url_keys[2] = {"OSM1_URL", "OSM2_URL"};
    static const char* const parse_keys[2] = {"OSM1_parse", "OSM2_parse"};
    for (int i = 0; i < 2; ++i) {
        if (w.url_vorlage[i].empty()) w.url_vorlage[i] = lesen(url_keys[i]);
        if (w.parse_vorlage[i].empty()) w.parse_vorlage[i] = lesen(parse_keys[i]);
    }
}

// A number of degrees as the address writes it: up to 15 significant digits, a point.
std::string grad_text(double v) {
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 15);
    return std::string(b, r.ptr);
}

// Replaces every occurrence of what, left to right without overlap.
void ersetzen(std::string& s, const std::string& what, const std::string& durch) {
    std::string r;
    size_t p = 0;
    for (size_t q; (q = s.find(what, p)) != std::string::npos; p = q + what.size()) r += s.substr(p, q - p) + durch;
    r += s.substr(p);
    s = r;
}

// The leading decimal number of a text (sign, digits, a point and digits); 0 for none.
double zahl(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t anfang = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    const std::string t = s.substr(anfang, i - anfang);
    if (t.empty() || t == "-" || t == "+" || t == "." || t == "-." || t == "+.") return 0;
    // Read without the locale: the address always has a point. Beyond the range of a double
    // (several hundred digits) the value is infinite, or zero for as many zeros after the point.
    const char* a = t.c_str() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    if (std::from_chars(a, t.c_str() + t.size(), v).ec == std::errc::result_out_of_range) {
        const bool gross = t.find_first_of("123456789") < t.find('.');
        v = gross ? HUGE_VAL : 0.0;
        if (t[0] == '-') v = -v;
    }
    return v;
}

// Degrees to semicircles, kept inside the 32-bit range (180° is one semicircle short of it).
int32_t semi(double grad) {
    const double v = std::nearbyint(grad * pi / 180 / semi_rad);
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// The largest latitude (semicircles) the Mercator plane of the drawing can place.
constexpr int32_t mercator_grenze = 1069999999;

// Where the drawing puts a position (sheet millimetres through map 0); false when it cannot.
bool gezeichnet_bei(const geo::pos_rec& p, float& x, float& y) {
    x = y = draw::nicht_zeichenbar;
    draw::wgs_to_screen(p, x, y, 0);
    return x != draw::nicht_zeichenbar && y != draw::nicht_zeichenbar && std::isfinite(x) && std::isfinite(y);
}

// The box laid around the page's centre: its latitudes the same on both sides (so that the
// scale of the plane is the page's), its longitudes as far as the drawing reaches, cut at
// ±180°; map 0's offset then puts the centre at the drawing's middle, wherever the box's
// corner lies. For world views, whose width no shift of the box can hold.
void um_die_seite(const geo::pos_rec& mitte) {
    auto& g = geo::state();
    const auto& zn = draw::state().zeichnung;
    draw::karte_rec& k = draw::ansicht().karten[0];
    auto zur_mitte = [&] {
        k.off_x = k.off_y = 0;
        float x = 0, y = 0;
        if (!gezeichnet_bei(mitte, x, y)) return;
        k.off_x = zn.feld_breite / 2 - x;
        k.off_y = zn.feld_hoehe / 2 - y;
    };
    // How far the drawing reaches around the centre.
    g.box_min = g.box_max = mitte;
    zur_mitte();
    geo::pos_rec unten_links, oben_rechts;
    draw::xy_to_wgs(zn.rand_links, zn.feld_hoehe - zn.rand_oben, unten_links, 0);
    draw::xy_to_wgs(zn.rand_links + zn.innen_breite, zn.rand_oben, oben_rechts, 0);
    const int64_t hoch = std::max<int64_t>(static_cast<int64_t>(oben_rechts.lat) - mitte.lat,
                                           static_cast<int64_t>(mitte.lat) - unten_links.lat);
    const int64_t frei = std::max<int64_t>(1, mercator_grenze - std::abs(int64_t{mitte.lat}));
    const int64_t halb = std::clamp<int64_t>(hoch, 1, frei);
    g.box_min.lat = plus_begrenzt(mitte.lat, -halb);
    g.box_max.lat = plus_begrenzt(mitte.lat, halb);
    g.box_min.lon = std::min(unten_links.lon, mitte.lon);
    g.box_max.lon = std::max(oben_rechts.lon, mitte.lon);
    zur_mitte();
}

// Step 12: the box is moved so that the drawing's middle is the page's centre (box_mitte);
// with the live page it is rescaled to the new scale as well. The shift is summed in 64 bits
// and kept inside the 32-bit range, and repeated until it meets the centre (the plane's
// scale follows the box's latitude, so one shift over a long way falls short). A world view
// (zoom 0 to 2), a box the range cuts, or a centre still off the middle by more than a
// window pixel lays the box around the centre instead. The shift kept for the next pass
// leads it back to the centre asked for (the page's own after the live page).
void box_an_die_seite(double zoom, bool live) {
    auto& g = geo::state();
    const auto& zn = draw::state().zeichnung;
    geo::pos_rec& versatz = state().web_versatz;
    bool geschnitten = false;
    auto plus = [&](int32_t& a, int64_t d) {
        const int32_t neu = plus_begrenzt(a, d);
        if (neu != static_cast<int64_t>(a) + d) geschnitten = true;
        a = neu;
    };
    int64_t summe_lat = 0, summe_lon = 0;
    auto verschieben = [&] {
        for (int i = 0; i < 4 && !geschnitten; ++i) {
            geo::pos_rec p;
            draw::xy_to_wgs(zn.feld_breite / 2, zn.feld_hoehe / 2, p, 0);
            const int64_t v_lat = static_cast<int64_t>(g.box_mitte.lat) - p.lat;
            const int64_t v_lon = static_cast<int64_t>(g.box_mitte.lon) - p.lon;
            if (v_lat == 0 && v_lon == 0) break;
            plus(g.box_min.lat, v_lat);
            plus(g.box_min.lon, v_lon);
            plus(g.box_max.lat, v_lat);
            plus(g.box_max.lon, v_lon);
            summe_lat += v_lat;
            summe_lon += v_lon;
        }
    };
    verschieben();
    versatz.lat = plus_begrenzt(0, summe_lat);
    versatz.lon = plus_begrenzt(0, summe_lon);
    if (live) {
        // Rescaled about its minimum corner (without a previous scale it stays), then moved
        // to the centre again.
        const double vorher = vorige_ansicht().massstab;
        if (vorher > 0) {
            auto skaliert = [&](int32_t mn, int32_t mx) {
                const double v = mn + (static_cast<double>(mx) - mn) / vorher * zn.massstab;
                return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
            };
            g.box_max.lat = skaliert(g.box_min.lat, g.box_max.lat);
            g.box_max.lon = skaliert(g.box_min.lon, g.box_max.lon);
            verschieben();
        }
    }
    float x = 0, y = 0;
    const float pixel = zn.fenster_fakt_x > 0 ? 1 / zn.fenster_fakt_x : 0.25f;
    const bool mittig = gezeichnet_bei(g.box_mitte, x, y) && std::fabs(x - zn.feld_breite / 2) <= pixel &&
                        std::fabs(y - zn.feld_hoehe / 2) <= pixel;
    const bool welt =
        zoom <= 2 || geschnitten || !mittig || g.box_min.lon >= g.box_max.lon || g.box_min.lat >= g.box_max.lat;
    if (welt) um_die_seite(g.box_mitte);
    if (live || welt) {
        // The page's view is the drawing's own now: the next pass asks for this centre again,
        // which is not the middle of a rescaled or laid box.
        auto mitte = [](int32_t a, int32_t b) { return static_cast<int64_t>(std::nearbyint(a / 2.0 + b / 2.0)); };
        versatz.lat = plus_begrenzt(0, mitte(g.box_min.lat, g.box_max.lat) - g.box_mitte.lat);
        versatz.lon = plus_begrenzt(0, mitte(g.box_min.lon, g.box_max.lon) - g.box_mitte.lon);
    }
}

// Lets pending events run while the time is below t + sekunden (on the monotonic clock).
void warten(double sekunden) {
    const double t = platform::Timer();
    for (double jetzt = t; jetzt < t + sekunden; jetzt = platform::Timer())
        platform::WaitEvents(std::min(0.05, t + sekunden - jetzt));
}

// Loads the page and waits for it (the restart button loads it again); the status text
// ends on op.
void laden(WebBrowser& b, const std::string& url, const std::string& web_name) {
    app::JobState& j = app::jobs();
    app::JobWindows& op = app::job_windows();
    WebKarteState& w = g_web;
    // The text number of the status.
    int status = txt_fertig;
    for (;;) {
        // The restart point.
        b.navigate("about:blank", true);
        platform::DoEvents();
        b.navigate(url, true);
        const double t0 = platform::Timer();
        double t1 = t0;
        op.op_cls();
        j.job_abbruch = 0;
        status = txt_fertig;
        op.set_anz(web_name + " - " + app::res_txt(txt_laedt));
        op.set_neu_visible(true);
        op.op_refresh();
        for (;;) {
            platform::DoEvents();
            if (!b.busy() || j.job_abbruch != 0) break;
            const double jetzt = platform::Timer();
            if (jetzt - t1 > 1) {
                // The bar grows during the first 30 seconds and is wiped from the left during
                // the next 30.
                const int32_t i = static_cast<int32_t>(std::nearbyint(jetzt - t0));
                const int32_t s = i % 30;
                const float bw = j.op_breite > 0 ? j.op_breite : op.op_inner_width();
                const float bh = j.op_hoehe > 0 ? j.op_hoehe : op.op_inner_height();
                if (i <= 30) {
                    op.op_box(0, 0, bw * static_cast<float>(s) / 29, bh);
                } else {
                    op.op_cls();
                    op.op_box(bw * static_cast<float>(s) / 29, 0, bw, bh);
                }
                op.op_refresh();
                platform::DoEvents();
                t1 = platform::Timer();
                if (t1 - t0 >= w.zeitlimit) {
                    status = txt_zeitlimit;
                    break;
                }
            } else {
                // Not a busy loop: the browser's own events wake the wait.
                platform::WaitEvents(0.02);
            }
        }
        if (j.job_abbruch == 1) status = txt_abgebrochen;
        if (j.job_abbruch == 2) {
            j.job_abbruch = 0;
            b.stop();
            continue;
        }
        break;
    }
    // An abort only ends the waiting; the drawing goes on with what the page shows.
    j.job_abbruch = 0;
    platform::DoEvents();
    // A page that ended in the browser's error page is not ready: the status says so.
    if (status == txt_fertig && b.load_failed()) status = txt_nicht_geladen;
    op.set_neu_visible(false);
    op.set_anz(web_name + " " + app::res_txt(status));
    op.op_refresh();
}

} // namespace

void set_web_browser(WebBrowser* b) {
    g_browser = b;
    auto& kb = draw::karten_bilder();
    if (b) kb.browser_aufnahme = [] { return g_browser ? g_browser->bild() : QImage(); };
    else kb.browser_aufnahme = nullptr;
}

WebBrowser* web_browser() { return g_browser; }

void set_ohne_browser(void (*melden)()) { g_ohne_browser = melden; }

WebKarteState& web_karte() { return g_web; }

void reset_web_karte() { g_web = WebKarteState{}; }

int32_t web_zoom(double massstab, double fenster_fakt_x, int32_t lat, bool uebersicht) {
    const double m = massstab / 1000 / fenster_fakt_x;
    const double phi = lat * semi_rad;
    const double k = uebersicht ? 8 : 7.9;
    const double z = std::floor(std::log(erdumfang * std::cos(phi) / m) / std::log(2.0) - k);
    if (!std::isfinite(z)) return 0;
    return static_cast<int32_t>(std::clamp(z, 0.0, 22.0));
}

std::string web_url(const std::string& vorlage, int32_t zoom, const geo::pos_rec& mitte) {
    std::string s = vorlage;
    ersetzen(s, "zzz", std::to_string(zoom));
    ersetzen(s, "yyy", grad_text(mitte.lat * semi_rad / (pi / 180)));
    ersetzen(s, "xxx", grad_text(mitte.lon * semi_rad / (pi / 180)));
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

bool web_vorlage_erlaubt(const std::string& vorlage) {
    const QUrl u(QString::fromLatin1(vorlage.data(), static_cast<qsizetype>(vorlage.size())), QUrl::StrictMode);
    if (!u.isValid()) return false;
    const QString sch = u.scheme().toLower();
    return (sch == QLatin1String("http") || sch == QLatin1String("https")) && !u.host().isEmpty();
}

bool web_url_lesen(const std::string& url, const std::string& parse, bool zoom_zuerst, WebSicht& sicht) {
    std::string vorlage = parse;
    std::string rest = url;
    const std::string erster = app::get_token(vorlage, "|");
    if (erster.empty() || rest.find(erster) == std::string::npos) return false;
    app::get_token(rest, erster);
    std::string sep = app::get_token(vorlage, "|");
    WebSicht v;
    if (zoom_zuerst) {
        v.zoom = zahl(app::get_token(rest, sep));
        sep = app::get_token(vorlage, "|");
        v.lat = zahl(app::get_token(rest, sep));
        v.lon = zahl(app::get_token(rest, "&"));
    } else {
        v.lat = zahl(app::get_token(rest, sep));
        sep = app::get_token(vorlage, "|");
        v.lon = zahl(app::get_token(rest, sep));
        v.zoom = zahl(rest);
    }
    if (!std::isfinite(v.zoom) || !std::isfinite(v.lat) || !std::isfinite(v.lon)) return false;
    v.zoom = std::clamp(v.zoom, 0.0, 22.0);
    v.lat = std::clamp(v.lat, -85.05, 85.05);
    v.lon = std::clamp(v.lon, -180.0, 180.0);
    sicht = v;
    return true;
}

std::string web_layer_aus(const std::string& url) {
    static const std::string kopf = "&layer=";
    const size_t p = url.find("&layer");
    if (p == std::string::npos || url.compare(p, kopf.size(), kopf) != 0) return "";
    const size_t a = p + kopf.size();
    size_t e = a;
    while (e < url.size() && url[e] != '&' && url[e] != '#') ++e;
    const std::string wert = url.substr(a, e - a);
    if (wert.empty() || wert.size() > 16) return "";
    for (char c : wert)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return "";
    return kopf + wert;
}

Schritt web_karte_zeichnen(Durchgang& d) {
    auto& z = app::state().zeich_einst;
    auto& st = z.zeich_st;
    auto& g = geo::state();
    auto& zn = draw::state().zeichnung;
    auto& an = draw::ansicht();
    WebKarteState& w = g_web;
    app::JobWindows& op = app::job_windows();
    const bool uebersicht = st.Massstab_akt[0];
    const int16_t modus = z.web_modus;
    const size_t mi = modus == 2 ? 1 : 0;

    // 1: the browser over the drawing area, Mercator.
    op.set_anz(z.web_name);
    op.op_refresh();
    g.proj_modus = 1;
    draw::karten_bilder().karte_b = QImage();
    WebBrowser* b = g_browser;
    const int bw = static_cast<int>(std::lround(zn.feld_breite * zn.fenster_fakt_x));
    const int bh = static_cast<int>(std::lround(zn.feld_hoehe * zn.fenster_fakt_y));
    if (b) {
        b->stop();
        platform::DoEvents();
        b->platzieren(0, 0, std::max(1, bw), std::max(1, bh));
    }

    // 2: the shift between the asked and the shown centre of the previous pass is undone.
    geo::pos_rec& versatz = state().web_versatz;
    if (!uebersicht) {
        for (geo::pos_rec* p : {&g.box_mitte, &g.box_min, &g.box_max}) {
            p->lat = plus_begrenzt(p->lat, -int64_t{versatz.lat});
            p->lon = plus_begrenzt(p->lon, -int64_t{versatz.lon});
        }
    }

    // 3: too small a scale for a web map.
    if (zn.massstab >= 1000000 && w.warnungen < 2) {
        platform::MsgBox(app::res_txt(txt_massstab_zu_klein, z.web_name), platform::vbCritical);
        ++w.warnungen;
    }

    // 4 - 6: the address for the view.
    const int32_t zoom = web_zoom(zn.massstab, zn.fenster_fakt_x, g.box_mitte.lat, uebersicht);
    vorlagen_lesen(w);
    const std::string& vorlage = w.url_vorlage[mi];
    const std::string url = web_url(vorlage, zoom, g.box_mitte);

    bool gelesen = false;
    // The last load of the page failed: the browser shows its error page, not a map.
    bool fehlgeschlagen = false;
    if (!b) {
        // No browser in this build or window: no background.
        if (g_ohne_browser) g_ohne_browser();
    } else if (vorlage.empty()) {
        platform::MsgBox(app::res_txt(txt_vorlage_leer, z.web_name), platform::vbCritical);
    } else if (!web_vorlage_erlaubt(url)) {
        platform::MsgBox(app::res_txt(txt_vorlage_verboten, vorlage), platform::vbCritical);
    } else {
        b->set_visible(true);
        z.zeich.Browser_visible = true;
        // 7: the page is loaded unless the user looks at the live page.
        if (w.web_zeigen == 0) {
            b->set_silent(true);
            laden(*b, url + w.web_layer, z.web_name);
            // The browser's error page is no map: the drawing goes on without a background,
            // and each failed load says so.
            if (b->load_failed())
                platform::MsgBox(app::res_txt(txt_laden_gescheitert, z.web_name), platform::vbExclamation);
        }
        fehlgeschlagen = b->load_failed();
        if (!fehlgeschlagen) {
            // 8: the page settles.
            warten(w.ruhezeit);

            // 9: the view the page shows.
            const std::string ort = b->location_url();
            const std::string& parse = w.parse_vorlage[mi];
            const size_t pz = vorlage.find("zzz"), px = vorlage.find("xxx");
            const size_t pos_z = pz == std::string::npos ? 0 : pz + 1, pos_x = px == std::string::npos ? 0 : px + 1;
            WebSicht s;
            std::string erster = parse.substr(0, parse.find('|'));
            if (!erster.empty() && ort.find(erster) != std::string::npos)
                w.web_layer = web_layer_aus(ort);
            if (web_url_lesen(ort, parse, pos_z < pos_x, s)) {
                gelesen = true;
                g.box_mitte.lat = semi(s.lat);
                g.box_mitte.lon = semi(s.lon);

                // 10: the scale of the page's zoom; its picture.
                const double phi = s.lat * pi / 180;
                const double m = erdumfang * std::cos(phi) / std::pow(2.0, s.zoom + 8);
                zn.massstab = std::nearbyint(m * 1000 * zn.fenster_fakt_x);
                zn.massstab_uebersicht = zn.massstab;
                z.zeich.Caption = app::scale_text(static_cast<int32_t>(zn.massstab)) + " - Pelmoro";
                print::state().zeichnung.massstab = static_cast<int32_t>(zn.massstab);
                draw::browser_bild();

                // 11: the stretch.
                // A stretch that is no number, or beyond a single-precision number, is the key's
                // default 1.
                if (w.web_dehnung == 0)
                    w.web_dehnung =
                        static_cast<float>(app::ini_zahl(lesen("OSM_dehn"), app::ZahlTyp::Single).value_or(1));
                if (an.karten.empty()) an.karten.resize(1);
                an.karten[0].stretch = w.web_dehnung;

                // 12: the drawing's middle is the page's centre.
                box_an_die_seite(s.zoom, w.web_zeigen != 0);
            }
        }
    }

    // Without a view of the page the box stays the drawing's own: nothing to undo next time,
    // and an overview is centred as without a map (the scale step left that to this pass).
    if (!gelesen) {
        versatz = geo::pos_rec{};
        if (uebersicht) uebersicht_zentrieren();
    }

    // 13: the picture on the printer page.
    if (gelesen && d.ziel == 1) {
        app::op_anz(app::res_txt(txt_druckt, 1));
        if (nachgeben(d)) return Schritt::abschluss;
        const QImage& bild = draw::karten_bilder().karte_b;
        if (!bild.isNull() && zn.fenster_fakt_x > 0) {
            // On paper the page keeps its shape: a window pixel of the page is 1 / fenster_fakt_x
            // millimetres across and down, as the page's scale counts it, and the picture's
            // middle is the field's, where the drawing put the page's centre. (The window has
            // the remembered sheet's proportions, the field the printer's, and a diagram band
            // lies below the field.)
            const double dpr = bild.devicePixelRatio() > 0 ? bild.devicePixelRatio() : 1;
            const float w = static_cast<float>(bild.width() / dpr / zn.fenster_fakt_x);
            const float h = static_cast<float>(bild.height() / dpr / zn.fenster_fakt_x);
            d.drucker().paint_picture(bild, (zn.feld_breite - w) / 2, (zn.feld_hoehe - h) / 2, w, h, 0, 0, bild.width(),
                                      bild.height(), false);
        }
    }

    // 14: the browser hidden; the live page can be shown now.
    if (b) b->set_visible(false);
    z.zeich.Browser_visible = false;
    if (!fehlgeschlagen) d.inhalt_flags |= 1;
    st.OSM_Web_do_enabled = true;
    return Schritt::weiter;
}

} // namespace engine
