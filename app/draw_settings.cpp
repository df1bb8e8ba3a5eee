#include "app/draw_settings.h"

#include <exception>
#include <string_view>
#include <utility>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"

namespace app {

namespace {

void (*&zeich_controls_anwenden())() {
    static void (*f)() = nullptr;
    return f;
}

void (*&zeich_st_anwenden())() {
    static void (*f)() = nullptr;
    return f;
}

// Colour modes 1 to 5 when the profile has none: two thresholds as typed, three colours.
struct FarbModus {
    const char* schwelle1;
    const char* schwelle2;
    int16_t farbe[3];
};
constexpr FarbModus farbmodi_standard[5] = {
    {"30", "60", {3, 5, 4}},   {"500", "", {3, 4, 6}},   {"-5", "5", {3, 2, 4}},
    {"-5", "5", {3, 2, 4}},    {"100", "130", {3, 2, 4}},
};

void farbmodus_standard(DrawSettings& z, int mode) {
    const FarbModus& m = farbmodi_standard[mode - 1];
    z.lfarbe_schwellen[static_cast<size_t>(mode)] = {m.schwelle1, m.schwelle2};
    for (size_t c = 0; c < 3; ++c) z.lfarbe_farbe[static_cast<size_t>(mode)][c] = m.farbe[c];
}

// The items of a value, taken off the front one after the other, and beside them the items
// of the key's default: an item without a number (or with one too large) gives the same item
// of the default, 0 when the default has no such item; an empty item (the value ended before
// it) reads as 0, as it always did.
class Posten {
public:
    explicit Posten(std::string wert, std::string standard = {}, const char* trenner = " ")
        : wert_(std::move(wert)), standard_(std::move(standard)), trenner_(trenner) {}
    std::string text() {
        get_token(standard_, trenner_);
        return get_token(wert_, trenner_);
    }
    int16_t zahl() {
        const std::string st = get_token(standard_, trenner_);
        const std::string t = get_token(wert_, trenner_);
        return ini_integer(t, t.empty() ? int16_t{0} : ini_integer(st, 0));
    }
    // zahl, where a number outside min .. max (one the setting cannot be) is absent too.
    int16_t zahl(int min, int max) {
        const std::string st = get_token(standard_, trenner_);
        const std::string t = get_token(wert_, trenner_);
        if (t.empty()) return 0;
        return ini_integer(t, ini_integer(st, 0, min, max), min, max);
    }
    // An entry of the list l: an index that is none of its entries is absent too (-1, no
    // entry chosen, is one only in a list without entries to choose); no entry is chosen
    // when 0 is none either (an empty list).
    void index(ListState& l) {
        const int16_t i = zahl(l.list_count > 0 ? 0 : -1, l.list_count >= 0 ? l.list_count - 1 : 32767);
        l.set_index(l.index_lesbar(i) ? i : -1);
    }
    // What is left of the value.
    const std::string& rest() const { return wert_; }

private:
    std::string wert_, standard_;
    const char* trenner_;
};

void set_check(CheckBoxState& box, int v) {
    if (v < 0 || v > 2) throw platform::Error("Invalid property value");
    box.value = static_cast<int16_t>(v);
}

// A check box's value is 0, 1 or 2 (greyed).
constexpr int check_max = 2;

void read_checks(Posten& s, std::initializer_list<CheckBoxState*> boxes) {
    for (CheckBoxState* b : boxes) set_check(*b, s.zahl(0, check_max));
}
void read_checks(Posten&& s, std::initializer_list<CheckBoxState*> boxes) { read_checks(s, boxes); }

std::string num(long v) {
    return std::to_string(v);
}

std::string joined(std::initializer_list<long> values) {
    std::string s;
    for (long v : values) {
        if (!s.empty()) s += " ";
        s += num(v);
    }
    return s;
}

const IniKey& profile_key(std::string_view key) {
    for (const IniKey& k : ini_profile_keys())
        if (key == k.name) return k;
    throw platform::Error("Unknown settings key " + std::string(key));
}

// A profile key, or its default from the settings file's key table when it is empty.
std::string read_or_default(const std::string& sec, std::string_view key) {
    return ini_read_key(sec, profile_key(key));
}

// The items of a profile key (its default when it is empty), each absent number giving the
// default's item.
Posten posten(const std::string& sec, std::string_view key) {
    return Posten(read_or_default(sec, key), profile_key(key).def);
}

void read_all(DrawSettings& z) {
    AppState& st = state();
    ZeichStControls& p = z.zeich_st;
    const std::string& sec = st.profil;

    // Best-map count
    // No maps at all, or fewer, is none: the default.
    z.k_max = static_cast<int16_t>(ini_read_int(sec, "K_MAX", 4, ZahlTyp::Integer));
    if (z.k_max <= 0) z.k_max = 4;
    best4_caption_setzen(z.k_max);

    // Track reading options
    Posten s = posten(sec, "tracks_split");
    z.track_teilen = s.zahl() != 0;
    z.datei_trackdatum = s.zahl() != 0;
    z.trim_beim_lesen = s.zahl(0, 2);
    z.trackname_datei = s.zahl() != 0;
    p.tr_split = z.track_teilen;
    p.tr_name = z.trackname_datei;
    p.tr_zeit[0] = z.datei_trackdatum;

    // Best-map placement, only with the best-map options switched on
    if (ini_read("Main", "map_options") == "yes") {
        Posten f(ini_read(sec, "map_flags"));
        z.best_karte_opt[0] = f.zahl();
        z.best_karte_opt[1] = ini_integer(f.rest(), 0);
        p.best_plac[0] = z.best_karte_opt[0] != 0;
        p.best_plac[1] = z.best_karte_opt[1] != 0;
    }

    // Diagram axis limits per charted quantity
    // One pair for each of the five charted quantities (older files hold four).
    Posten grenzen(ini_read(sec, "Diag_limits"), "", "$");
    for (size_t i = 0; i < z.diag_grenze_text.size(); ++i) {
        z.diag_grenze_text[i] = grenzen.text();
        z.diag_grenze_an[i] = grenzen.zahl(0, check_max);
    }
    int q = p.zeigen_diag_y.list_index;
    if (q >= 0 && q <= 4) {
        p.zeigen_diag_sval = z.diag_grenze_text[static_cast<size_t>(q)];
        set_check(p.zeigen_diag_s, z.diag_grenze_an[static_cast<size_t>(q)]);
    }

    // Waypoint, route and general display
    read_checks(posten(sec, "Chart1"),
                {&p.zeigen_wd, &p.zeigen_wss, &p.Zeigen_ws, &p.zeigen_wkd, &p.zeigen_wc,
                 &p.zeigen_wk, &p.Zeigen_wn, &p.zeigen_wm});
    read_checks(Posten(ini_read(sec, "Chart2")), {&p.zeigen_rt, &p.zeigen_rsum, &p.zeigen_rz,
                                          &p.zeigen_rs, &p.zeigen_rd, &p.zeigen_rn, &p.zeigen_rm});
    s = posten(sec, "Chart3");
    set_check(p.zeigen_txt, s.zahl(0, check_max));
    set_check(p.ueber, s.zahl(0, check_max));
    z.zeich_bedien = s.zahl(0, 3); // two bits
    s.zahl();
    z.pos_anzeige = s.zahl(0, 2);
    read_checks(s, {&p.quer, &p.quer_auto, &p.zeigen_g, &p.zeigen_p});

    // Maps and web maps
    s = Posten(ini_read(sec, "Chart4"));
    read_checks(s, {&p.zeigen_pausen, &p.zeigen_k_best4, &p.zeigen_k_best, &p.zeigen_k_w,
                    &p.zeigen_k_b, &p.zeigen_k});
    set_check(p.weich, 1 - s.zahl(1 - check_max, 1));
    z.web_modus = s.zahl(0, 2);
    if (z.web_modus != 0) {
        z.web_name = web_name_von(z.web_modus);
        p.OSM_Rahmen_caption = z.web_name;
    }
    p.OSM_Rahmen_visible = z.web_modus > 0;
    p.zeigen_k_best.visible = z.web_modus == 0;
    p.zeigen_k_best4.visible = z.web_modus == 0;
    p.Karte_OSM[0] = z.web_modus == 1;
    p.Karte_OSM[1] = z.web_modus == 2;
    p.gesamt_k.enabled = z.web_modus == 0 && p.zeigen_k.value == 1;
    if (z.web_modus != 0) {
        p.karte_titel2.clear();
        p.karte_titel3.clear();
        p.OSM_Web_do_caption = z.web_name + " " + res_txt(6546);
    }

    // Track interval marks
    s = posten(sec, "Chart_t");
    for (size_t i = 0; i < 5; ++i) {
        z.intervall_wert[i] = s.text();
        z.intervall_z[i] = s.zahl();
    }
    s.index(p.tr_interv);

    // Profile diagram
    s = Posten(ini_read(sec, "Diag"));
    s.index(p.zeigen_diag_y);
    s.index(p.zeigen_diag_x);
    read_checks(s, {&p.zeigen_diag_zoom, &p.zeigen_diag, &p.zeigen_diag_w, &p.zeigen_diag_p,
                    &p.zeigen_diag_tt});
    p.Rahmen_diag_visible = false;
    p.zeigen_diag.back_color = st.liste_farbe;

    // The drawing window's own controls
    if (z.zeich_status != 0) {
        ZeichControls& w = z.zeich;
        w.pos_zeig[0] = z.pos_anzeige == 1;
        w.pos_zeig[1] = z.pos_anzeige == 2;
        w.pos_visible = z.pos_anzeige > 0;
        w.zoom_zeig[0] = (z.zeich_bedien & 1) != 0;
        w.zoom_zeig[1] = (z.zeich_bedien & 2) != 0;
        w.Zoomb_visible[0] = z.zeich_bedien != 0;
        w.Zoomb_visible[1] = w.Zoomb_visible[2] = (z.zeich_bedien & 2) != 0;
        w.Scrollx_visible = w.Scrolly_visible = (z.zeich_bedien & 1) != 0;
        if (zeich_controls_anwenden()) zeich_controls_anwenden()();
    }

    // Brightness, playback and recording
    int bri = ini_read_int(sec, "Map_bri", 0, ZahlTyp::Integer);
    if (bri >= p.Hell.min && bri <= p.Hell.max) {
        p.Hell.value = p.Hell.max;
        p.Hell.value = static_cast<int16_t>(bri);
    }
    // An index that is none of the list's entries is absent: the default. So is -1 (no entry)
    // in a list that has entries to choose.
    const auto eintrag = [&sec](ListState& l, const char* key, int def) {
        const int i = ini_read_int(sec, key, def, ZahlTyp::Integer);
        l.set_index(l.index_lesbar(i) ? i : def);
    };
    eintrag(p.play_speed, "Map_play", 2);
    eintrag(p.rec_interv, "Map_rec", 3);
    if (!ini_read(sec, "Map_vals").empty()) ini_write(sec, "Map_vals", std::nullopt);

    // Track colouring by thresholds
    std::string levels = ini_read(sec, "Map_levels");
    if (levels.empty()) {
        for (int m = 1; m <= 5; ++m) farbmodus_standard(z, m);
    } else {
        const int mode = ini_integer(get_token(levels, ","), 0, 0, 5);
        for (size_t m = 1; m <= 5; ++m) {
            z.lfarbe_schwellen[m][0] = get_token(levels, ",");
            z.lfarbe_schwellen[m][1] = get_token(levels, ",");
            // A colour that is not a number or none of the colour numbers 0 to 6 is the mode's
            // built-in colour; an empty one is 0.
            for (size_t c = 0; c < 3; ++c) {
                const std::string t = get_token(levels, ",");
                z.lfarbe_farbe[m][c] = t.empty() ? int16_t{0} : ini_integer(t, farbmodi_standard[m - 1].farbe[c], 0, 6);
            }
        }
        // A value written with four modes only
        if (z.lfarbe_farbe[5][0] == 0) farbmodus_standard(z, 5);
        p.Lfarbe_sel.set_index(mode);
        p.Lfarbe_schwelle = z.lfarbe_schwellen[static_cast<size_t>(mode)];
    }
    farbmodus_setzen();

    // Font sizes, line widths and style values; the projection
    s = posten(sec, "Font_size");
    for (int16_t& f : z.font_size) f = s.zahl();
    z.proj_wahl = s.zahl(0, 2);
    z.font_size[10] = static_cast<int16_t>(-z.font_size[10]);
    if (z.font_size[20] == 0) z.font_size[20] = 4;
    if (z.font_size[21] == 0) z.font_size[21] = 4;

    z.druck_kopf = read_or_default(sec, "Print_head");

    // Menu marks of the panel
    for (size_t i = 0; i < p.g_mitt.size(); ++i) p.g_mitt[i] = static_cast<int>(i) == st.speed_mittel;
    for (size_t i = 0; i < p.tr_trim.size(); ++i) p.tr_trim[i] = static_cast<int>(i) == z.trim_beim_lesen;
    for (size_t i = 0; i < 3; ++i) p.st_sel[i] = static_cast<int>(i) == st.vorne_modus;
    p.st_sel[4] = st.vorne_edit;
}

} // namespace

bool ListState::index_gilt(int i) const { return i >= -1 && i <= 32767 && (list_count < 0 || i < list_count); }

void ListState::set_index(int i) {
    if (!index_gilt(i)) throw platform::Error("Invalid property value");
    list_index = static_cast<int16_t>(i);
}

void set_zeich_controls_anwenden(void (*anwenden)()) { zeich_controls_anwenden() = anwenden; }

void set_zeich_st_anwenden(void (*anwenden)()) { zeich_st_anwenden() = anwenden; }

void flags_zeich_read() {
    try {
        read_all(state().zeich_einst);
        // The playback speed chosen by Map_play shows in the panel's list and is the one
        // that plays, without waiting for the panel's next refresh.
        if (zeich_st_anwenden()) zeich_st_anwenden()();
    } catch (const std::exception& e) {
        platform::report_error(e, "flags_zeich_read");
    }
}

void best4_caption_setzen(int anzahl) {
    ZeichStControls& p = state().zeich_einst.zeich_st;
    p.zeigen_k_best4_anzahl = static_cast<int16_t>(anzahl);
    p.zeigen_k_best4.caption = res_txt(5926, anzahl);
}

std::string web_knopf_caption() {
    return state().zeich_einst.web_name + " " + res_txt(6546);
}

void zeich_st_captions_neu() {
    DrawSettings& z = state().zeich_einst;
    ZeichStControls& p = z.zeich_st;
    if (!p.zeigen_k_best4.caption.empty()) best4_caption_setzen(p.zeigen_k_best4_anzahl);
    if (z.web_modus != 0 && !p.OSM_Web_do_caption.empty()) p.OSM_Web_do_caption = web_knopf_caption();
}

void farbmodus_setzen() {
    DrawSettings& z = state().zeich_einst;
    const int16_t m = z.zeich_st.Lfarbe_sel.list_index;
    z.lfarbe_modus = m >= 0 && m <= 5 ? m : 0;
    for (size_t c = 0; c < 3; ++c)
        z.zeich_st.Lfarbe_f_back[c] =
            static_cast<uint32_t>(color_rgb(z.lfarbe_farbe[static_cast<size_t>(z.lfarbe_modus)][c]));
}

void flags_zeich_write() {
    AppState& st = state();
    DrawSettings& z = st.zeich_einst;
    const ZeichStControls& p = z.zeich_st;
    const std::string sec = st.profil;

    ini_write(sec, "K_MAX", platform::Str(z.k_max));
    ini_write(sec, "tracks_split", bool_text(z.track_teilen) + " " + bool_text(z.datei_trackdatum) +
                                       " " + num(z.trim_beim_lesen) + " " +
                                       bool_text(z.trackname_datei));
    if (ini_read("Main", "map_options") == "yes")
        ini_write(sec, "map_flags",
                  platform::Str(z.best_karte_opt[0]) + " " + platform::Str(z.best_karte_opt[1]));
    ini_write(sec, "Chart1",
              joined({p.zeigen_wd.value, p.zeigen_wss.value, p.Zeigen_ws.value, p.zeigen_wkd.value,
                      p.zeigen_wc.value, p.zeigen_wk.value, p.Zeigen_wn.value, p.zeigen_wm.value}) +
                  " ");
    ini_write(sec, "Chart2",
              joined({p.zeigen_rt.value, p.zeigen_rsum.value, p.zeigen_rz.value, p.zeigen_rs.value,
                      p.zeigen_rd.value, p.zeigen_rn.value, p.zeigen_rm.value}) +
                  " ");
    ini_write(sec, "Chart3",
              joined({p.zeigen_txt.value, p.ueber.value, z.zeich_bedien, 0, z.pos_anzeige,
                      p.quer.value, p.quer_auto.value, p.zeigen_g.value, p.zeigen_p.value}));
    ini_write(sec, "Chart4",
              joined({p.zeigen_pausen.value, p.zeigen_k_best4.value, p.zeigen_k_best.value,
                      p.zeigen_k_w.value, p.zeigen_k_b.value, p.zeigen_k.value,
                      1 - p.weich.value, z.web_modus}));
    std::string t;
    for (size_t i = 0; i < 5; ++i) t += z.intervall_wert[i] + " " + num(z.intervall_z[i]) + " ";
    ini_write(sec, "Chart_t", t + num(p.tr_interv.list_index));
    ini_write(sec, "Diag",
              joined({p.zeigen_diag_y.list_index, p.zeigen_diag_x.list_index,
                      p.zeigen_diag_zoom.value, p.zeigen_diag.value, p.zeigen_diag_w.value,
                      p.zeigen_diag_p.value, p.zeigen_diag_tt.value}));
    ini_write(sec, "Map_bri", platform::Str(p.Hell.value));
    ini_write(sec, "Map_play", platform::Str(p.play_speed.list_index));
    ini_write(sec, "Map_rec", platform::Str(p.rec_interv.list_index));

    std::string lv = platform::Str(p.Lfarbe_sel.list_index) + ",";
    for (size_t m = 1; m <= 5; ++m) {
        lv += z.lfarbe_schwellen[m][0] + "," + z.lfarbe_schwellen[m][1] + ",";
        for (size_t c = 0; c < 3; ++c) lv += platform::Str(z.lfarbe_farbe[m][c]) + ",";
    }
    ini_write(sec, "Map_levels", lv);

    std::string dl;
    for (size_t i = 0; i < z.diag_grenze_text.size(); ++i)
        dl += z.diag_grenze_text[i] + "$" + num(z.diag_grenze_an[i]) + "$";
    ini_write(sec, "Diag_limits", dl);

    // Element 10 is kept with the opposite sign in the file.
    std::string fs;
    for (size_t i = 0; i < z.font_size.size(); ++i)
        fs += " " + num(i == 10 ? -z.font_size[i] : z.font_size[i]);
    ini_write(sec, "Font_size", fs + " " + num(z.proj_wahl));
    ini_write(sec, "Print_head", z.druck_kopf);
    ini_write(sec, "st_options3",
              platform::Str(st.speed_mittel + 6 * st.vorne_modus + (st.vorne_edit ? 18 : 0)));
}

std::string web_name_von(int16_t modus) {
    // The second web map ships without an address of its own (see OSM2_URL); its name is ours.
    return modus == 1 ? std::string("OSM") : res_txt(txt_web_karte_2);
}

} // namespace app
