#include "app/profile_settings.h"

#include <array>
#include <exception>
#include <optional>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/link.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "platform/error.h"
#include "platform/number.h"

namespace app {

namespace {

// The list background of the blue-background option (red in the low byte).
constexpr uint32_t farbe_cyan = 0xFFFF00;

const std::array<Einheit, 5> dist_tab = {{
    {"km", 1000.0f}, {"mi", 1609.344f}, {"NM", 1852.0f}, {"ft", 0.3048f}, {"yds", 0.9144f}}};
const std::array<Einheit, 5> speed_tab = {{
    {"km/h", 1000.0f}, {"mph", 1609.344f}, {"kt", 1852.0f}, {"min/km", 1000.0f},
    {"min/mi", 1609.344f}}};
const std::array<Einheit, 2> hoehe_tab = {{{"m", 1.0f}, {"ft", 0.3048f}}};

template <size_t N>
const Einheit& tab_eintrag(const std::array<Einheit, N>& tab, int i) {
    if (i < 0 || i >= static_cast<int>(N)) throw platform::Error("Subscript out of range");
    return tab[static_cast<size_t>(i)];
}

// The next blank-separated item of s as a whole number. An item without a number (or with one
// too large, or outside min .. max: none the setting can be) gives fehlt, what a missing key
// gives for it; an item the value ends before gives leer, as it always did.
int16_t zahl(std::string& s, int16_t fehlt = 0, int16_t leer = 0, int min = -32768, int max = 32767) {
    const std::string t = get_token(s, " ");
    return t.empty() ? leer : ini_integer(t, fehlt, min, max);
}

// A count of the receiver's is never negative.
int16_t anzahl(std::string& s, int16_t fehlt = 0) { return zahl(s, fehlt, fehlt, 0); }

// Items of the key Garmin: 1 .. 12 as numbers, 13 and 14 with their values for an empty item.
void garmin_lesen(AppState& st, std::string g) {
    st.gps_max_wp = anzahl(g);
    st.gps_max_prox = anzahl(g);
    st.gps_max_routen = anzahl(g);
    st.gps_wp_pro_route = anzahl(g);
    st.gps_max_trackp = anzahl(g);
    // Garmin, or NMEA at one of seven speeds.
    st.gps_pos_protokoll = zahl(g, 0, 0, 0, 7);
    // Garmin, GPX files in a folder (-2), or Magellan at one of seven speeds; -1 is read as it
    // always was (the live position takes it as Garmin's).
    st.gps_protokoll = zahl(g, 0, 0, -2, 7);
    st.gps_name_len = anzahl(g);
    st.gps_routen_eindeutig = zahl(g) != 0;
    st.gps_avd = zahl(g) != 0;
    st.gps_lokalzeit = zahl(g) != 0;
    // The character-set rules 0 to -4.
    st.gps_zeichensatz = zahl(g, 0, 0, -4, 0);
    st.gps_max_trackp_gesp = anzahl(g, 250);
    st.gps_max_tracks = anzahl(g, 10);
    // Items beyond the fourteenth are ignored.
}

// Steps that read the keys of an existing profile. The unit indexes go to neu only; they are
// applied together with their factors and names once all three are known to be valid.
void profil_lesen(AppState& st, Einheiten& neu) {
    const std::string& sec = st.profil;

    const FlagsWert f = flags_decode(ini_read_int(sec, "Flags", 0, ZahlTyp::Long));
    st.gps_hoehe_kom = f.gps_hoehe_kom;
    st.gps_symbolsatz = f.gps_symbolsatz;
    st.gitter_km = f.gitter_km;
    st.utm_null = f.utm_null;
    st.druck_sw = f.druck_sw;
    st.liste_farbe = f.liste_blau ? farbe_cyan : st.farbe_standard;

    const int s3 = ini_read_int(sec, "st_options3", -1, ZahlTyp::Long);
    StOptionen o;
    if (s3 > -1) {
        o = st_options3_decode(s3);
        ini_write(sec, "st_options", std::nullopt);
        ini_write(sec, "st_options2", std::nullopt);
    } else {
        o = st_options2_decode(ini_read_int(sec, "st_options2", 0, ZahlTyp::Long));
    }
    st.vorne_edit = o.vorne_edit;
    st.vorne_modus = o.vorne_modus;
    st.speed_mittel = o.speed_mittel;

    std::string u = ini_read(sec, "Units2");
    if (!u.empty()) {
        // A unit without its number, or with one of no unit, keeps its index, as when the key
        // is missing.
        neu.dist = zahl(u, neu.dist, 0, 0, static_cast<int>(dist_tab.size()) - 1);
        neu.speed = zahl(u, neu.speed, 0, 0, static_cast<int>(speed_tab.size()) - 1);
        neu.hoehe = zahl(u, neu.hoehe, 0, 0, static_cast<int>(hoehe_tab.size()) - 1);
    } else {
        const int v = ini_read_int(sec, "Units", -1, ZahlTyp::Long);
        if (v > -1) neu = units_decode(v);
    }

    garmin_lesen(st, ini_read(sec, "Garmin"));

    {
        AppState::ProfilMenus& m = st.profil_menus;
        m.gar_off_enabled = st.gps_protokoll == 0;
        if (st.zeich_offen) {
            m.zeich_st_gar_off_enabled = st.gps_protokoll == 0;
            m.zeich_st_akt_pos_enabled = st.gps_protokoll == 0 || st.gps_protokoll == -1;
        }
        m.R_Garmin_Lesen_enabled = st.gps_protokoll >= 0;
    }

    // The rule as it reads; one whose offset no time zone has is absent, as an empty one.
    st.zeitzone_heim = zeitzone_regel_form(ini_read(sec, "Time"));

    st.gps_port = ini_integer(ini_read(sec, "Port"), 0);
    if (!port_gilt(st.gps_port)) st.gps_port = 0;
    link_oeffnen(false);
    if (st.gps_port >= 1 && st.gps_port <= 16) st.garmin_CommPort = st.gps_port;

    // A start option that is none of the three is absent: always ask.
    double s = ini_zahl(ini_read(sec, "Start"), ZahlTyp::Integer).value_or(0);
    if (s != 0 && s != 1 && s != 2) s = 0;
    for (size_t i = 0; i < st.profil_menus.progstart.size(); ++i)
        st.profil_menus.progstart[i] = s == static_cast<double>(i);

    if (st.zeich_offen) flags_zeich_read();
}

} // namespace

const Einheit& einheit_dist_tab(int i) { return tab_eintrag(dist_tab, i); }
const Einheit& einheit_speed_tab(int i) { return tab_eintrag(speed_tab, i); }
const Einheit& einheit_hoehe_tab(int i) { return tab_eintrag(hoehe_tab, i); }

FlagsWert flags_decode(int32_t f) {
    using platform::IntDiv;
    using platform::Mod;
    // Weights of 960 and more are ignored.
    const int32_t c = Mod(Mod(Mod(Mod(Mod(f, 15360), 7680), 3840), 1920), 960);
    FlagsWert w;
    w.gps_hoehe_kom = IntDiv(c, 240) == 1;
    const int32_t d = Mod(c, 240);
    w.liste_blau = IntDiv(d, 120) != 0;
    const int32_t e = Mod(d, 120);
    w.gps_symbolsatz = static_cast<int16_t>(IntDiv(e, 24));
    const int32_t g = Mod(e, 24);
    w.gitter_km = IntDiv(g, 12) == 0;
    const int32_t h = Mod(g, 12);
    w.utm_null = IntDiv(h, 6) != 0;
    w.druck_sw = IntDiv(Mod(h, 6), 3) == 0;
    return w;
}

int32_t flags_encode(const FlagsWert& w) {
    int32_t f = 0;
    if (!w.druck_sw) f += 3;
    if (w.utm_null) f += 6;
    if (!w.gitter_km) f += 12;
    f += 24 * w.gps_symbolsatz;
    if (w.liste_blau) f += 120;
    if (w.gps_hoehe_kom) f += 240;
    return f;
}

StOptionen st_options3_decode(int32_t s) {
    using platform::IntDiv;
    using platform::Mod;
    StOptionen o;
    o.vorne_edit = IntDiv(Mod(s, 36), 18) != 0;
    const int32_t t = Mod(Mod(s, 36), 18);
    o.vorne_modus = static_cast<int16_t>(IntDiv(t, 6));
    o.speed_mittel = static_cast<int16_t>(Mod(t, 6));
    return o;
}

StOptionen st_options2_decode(int32_t s) {
    using platform::IntDiv;
    using platform::Mod;
    StOptionen o;
    o.vorne_edit = IntDiv(Mod(s, 30), 15) > 0;
    const int32_t u = Mod(Mod(s, 30), 15);
    o.vorne_modus = static_cast<int16_t>(IntDiv(u, 5));
    o.speed_mittel = static_cast<int16_t>(Mod(u, 5));
    // The older form had no five-second choice.
    if (o.speed_mittel > 0) ++o.speed_mittel;
    return o;
}

Einheiten units_decode(int32_t v) {
    using platform::IntDiv;
    using platform::Mod;
    Einheiten e;
    e.hoehe = static_cast<int16_t>(IntDiv(Mod(v, 18), 9));
    e.speed = static_cast<int16_t>(IntDiv(Mod(v, 9), 3));
    e.dist = static_cast<int16_t>(Mod(v, 3));
    return e;
}

void flags__read() {
    AppState& st = state();
    try {
        Einheiten neu{st.einheit_dist, st.einheit_speed, st.einheit_hoehe};
        if (!st.profil.empty()) {
            profil_lesen(st, neu);
        } else {
            // First start: the profile "Standard" with its defaults.
            st.profil_menus.progstart = {true, false, false};
            profil_erstellen_standard();
            st.gitter_km = true;
            st.utm_null = true;
            st.druck_sw = true;
            st.zeitzone_heim = "+0";
        }

        if (st.gps_max_wp == 0) {
            st.gps_max_wp = 1000;
            st.gps_max_prox = 0;
            st.gps_max_routen = 50;
            st.gps_wp_pro_route = 250;
            st.gps_max_trackp = 10000;
            st.gps_max_trackp_gesp = 500;
            st.gps_max_tracks = 20;
            st.utm_null = true;
        }
        if (st.gps_name_len == 0) st.gps_name_len = 6;

        // An invalid index stops here and leaves the previous units, factors and names as
        // they were, so that they never disagree.
        const Einheit& d = einheit_dist_tab(neu.dist);
        const Einheit& v = einheit_speed_tab(neu.speed);
        const Einheit& h = einheit_hoehe_tab(neu.hoehe);
        st.einheit_dist = neu.dist;
        st.einheit_speed = neu.speed;
        st.einheit_hoehe = neu.hoehe;
        st.fakt_dist = d.faktor;
        st.fakt_speed = v.faktor;
        st.fakt_hoehe = h.faktor;
        st.einheit_dist_text = d.text;
        st.einheit_speed_text = v.text;
        st.einheit_hoehe_text = h.text;

        AppState::ProfilMenus& m = st.profil_menus;
        for (size_t i = 0; i < m.einh.size(); ++i) m.einh[i] = static_cast<int>(i) == st.einheit_dist;
        for (size_t i = 0; i < m.einh_s.size(); ++i)
            m.einh_s[i] = static_cast<int>(i) == st.einheit_speed;
        for (size_t i = 0; i < m.einh_alt.size(); ++i)
            m.einh_alt[i] = static_cast<int>(i) == st.einheit_hoehe;
        m.ei_grid_u[1] = st.gitter_km;
        m.ei_grid_u[0] = !st.gitter_km;
        m.ei_grid_u[3] = st.utm_null;
        m.back_b = st.liste_farbe == farbe_cyan;

        if (st.wp_dist_update) st.wp_dist_update();
        if (st.forms_sprache) st.forms_sprache();
        m.Zeit_S_caption = res_txt(1390, st.zeitzone_heim);
    } catch (const std::exception& e) {
        platform::report_error(e, "flags__read");
    }
}

void flags_write() {
    AppState& st = state();
    try {
        const std::string& sec = st.profil;
        FlagsWert f;
        f.druck_sw = st.druck_sw;
        f.utm_null = st.utm_null;
        f.gitter_km = st.gitter_km;
        f.gps_symbolsatz = st.gps_symbolsatz;
        f.liste_blau = st.liste_farbe == farbe_cyan;
        f.gps_hoehe_kom = st.gps_hoehe_kom;
        ini_write(sec, "Flags", platform::Str(flags_encode(f)));

        ini_write(sec, "Units2", std::to_string(st.einheit_dist) + " " +
                                     std::to_string(st.einheit_speed) + " " +
                                     std::to_string(st.einheit_hoehe));
        ini_write(sec, "Units", std::nullopt);

        const std::array<std::string, 14> g = {
            std::to_string(st.gps_max_wp),          std::to_string(st.gps_max_prox),
            std::to_string(st.gps_max_routen),      std::to_string(st.gps_wp_pro_route),
            std::to_string(st.gps_max_trackp),      std::to_string(st.gps_pos_protokoll),
            std::to_string(st.gps_protokoll),       std::to_string(st.gps_name_len),
            bool_text(st.gps_routen_eindeutig),     bool_text(st.gps_avd),
            bool_text(st.gps_lokalzeit),            std::to_string(st.gps_zeichensatz),
            std::to_string(st.gps_max_trackp_gesp), std::to_string(st.gps_max_tracks)};
        std::string garmin;
        for (const std::string& s : g) garmin += (garmin.empty() ? "" : " ") + s;
        ini_write(sec, "Garmin", garmin);

        for (const char* key : {"fil_k", "fil_t", "fil_wp"}) ini_write(sec, key, std::nullopt);
    } catch (const std::exception& e) {
        platform::report_error(e, "flags_write");
    }
}

bool port_gilt(int p) { return p == 0 || (p >= 1 && p <= 16) || p == 100; }

} // namespace app
