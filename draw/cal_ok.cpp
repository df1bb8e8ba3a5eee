/*
 * Runs the calibration panel's three buttons through cal_ok_click. OK and preview share one path:
 * both points are checked, then parsed into the panel, then cal_punkt_setzen computes and draws;
 * preview stops there, while OK goes on to write the file, offer the projection to the folder,
 * save the Scan key and close. Answers given to the questions stay in g_ok until reset_cal_ok, so
 * they are not asked again on the next press.
 */
#include "draw/cal_ok.h"

#include <exception>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_proj_alle.h"
#include "draw/cal_punkt.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "geo/koord_parse.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace draw {

namespace {

CalOk g_ok;

// The mode drops to 0 before the callback runs, so proj_change, proj_click and scanres_change,
// which test it, ignore changes made while the panel closes.
void schliessen() {
    app::state().zeich_einst.cal_modus = 0;
    if (g_ok.panel_schliessen) g_ok.panel_schliessen();
}

bool grossbuchstabe(char c) { return c >= 'A' && c <= 'Z'; }
bool hemisphaere(const std::string& s) {
    return !s.empty() && std::string("NSEW+-").find(s[0]) != std::string::npos;
}

// The checks of one point; false ends the command.
bool punkt_pruefen(CalPanel& pn, int i) {
    const int16_t f = geo::state().posform;
    const std::string zone = platform::Trim(pn.zone[i]);
    const std::string lat = platform::Trim(pn.lat[i]);
    const std::string lon = platform::Trim(pn.lon[i]);
    if ((zone.empty() && (f == 3 || f == 4)) || lat.empty() || lon.empty()) {
        platform::MsgBox(app::res_txt(4310), platform::vbCritical);
        return false;
    }
    // zone.back() is valid because the test above has turned away an empty zone for format 3. The
    // answer is stored, so the second point gets the same letter without a question: "32" becomes
    // "32X" after Yes.
    if (f == 3 && !grossbuchstabe(zone.back())) {
        if (g_ok.zonen_band.empty())
            g_ok.zonen_band =
                platform::MsgBox(app::res_txt(4316), platform::vbYesNo | platform::vbQuestion) == platform::vbYes
                    ? "X"
                    : "C";
        pn.zone[i] += g_ok.zonen_band;
    }
    if (f <= 2 && (!hemisphaere(lat) || !hemisphaere(lon)) && !g_ok.ns_hinweis_bestaetigt) {
        if (platform::MsgBox(app::res_txt(4315), platform::vbOKCancel | platform::vbExclamation) != platform::vbOK)
            return false;
        g_ok.ns_hinweis_bestaetigt = true;
    }
    return true;
}

std::string eine_stelle(float v) { return platform::Format(v, "0.0", '.'); }

} // namespace

CalOk& cal_ok_state() { return g_ok; }
void reset_cal_ok() { g_ok = CalOk{}; }

void cal_ok_click(int16_t index) {
    auto& einst = app::state().zeich_einst;
    einst.cal_modus = 1;
    if (g_ok.maus_kreuz) g_ok.maus_kreuz();
    if (g_ok.zeichnen_laeuft && g_ok.zeichnen_laeuft()) return;
    Kalibrierung& c = kalibrierung();
    // Preview and cancel leave this as it is set here, too.
    c.cal_datei_neu = c.cal_datei;
    if (index == 2) {
        // cal_punkt_setzen leaves 2 here, so cancelling after a preview also gives the message and
        // the redraw; with -1 or 0 the panel just closes.
        if (c.cal_geaendert > 0) {
            platform::MsgBox(app::res_txt(1220), platform::vbCritical);
            state().zeichnung.karte_status = 0;
            const int16_t modus = 0;
            zeich_auftrag(modus);
        }
        schliessen();
        return;
    }
    try {
        // Both points pass the checks before either is parsed, so a refused second point leaves
        // both old positions in cal_pos.
        for (int i = 0; i < 2; ++i)
            if (!punkt_pruefen(c.panel, i)) return;
        // The typed positions, read in the main window's format and datum.
        for (int i = 0; i < 2; ++i)
            geo::koord_parse(c.panel.zone[i], c.panel.lon[i], c.panel.lat[i], c.panel.cal_pos[i], -1, -1);
        cal_punkt_setzen();
        if (index == 1) return;

        auto& st = einst.zeich_st;
        const karte_rec& m = ansicht().karten[0];
        // A failed write throws, so the folder, the Scan key and the titles stay untouched and the
        // panel remains open.
        cal_datei_schreiben(c.cal_datei, cal_text(m, c.cal_punkt, c.cal_dehnung, c.cal_scherung, c.scan_dpi,
                                                  app::datei_titel(st.karte_titel), g_ok.proj_text, g_ok.proj_index != 0));
        std::string p = g_ok.proj_text;
        // The list's entry for no projection has a caption, but proj_vorher is empty in that case;
        // without this the two would differ and the folder question would appear for nothing.
        if (p == app::res_txt(6350)) p.clear();
        cal_proj_alle(p != g_ok.proj_vorher, c.cal_datei, g_ok.proj_index != 0 ? g_ok.proj_text : std::string(),
                      g_ok.proj_text);
        // The order is stretch, resolution, shear, as cal_listen_fuellen splits it, for example
        // "1.5 300 -0.5".
        app::ini_write(app::state().profil, "Scan",
                       eine_stelle(c.cal_dehnung) + " " + std::to_string(c.scan_dpi) + " " +
                           eine_stelle(c.cal_scherung));
        const bool best = st.zeigen_k_best.value == 1;
        st.karte_titel2 = best ? app::file_dir(c.karte_datei) : app::file_name(c.karte_datei);
        st.karte_titel3 = best ? std::string() : st.karte_titel;
        c.cal_geaendert = 0;
        schliessen();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what() + std::string(" in OK_Click"), platform::vbCritical);
    }
}

} // namespace draw
