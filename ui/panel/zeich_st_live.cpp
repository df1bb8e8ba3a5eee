// The panel's live position: the command akt_pos that follows the receiver's present
// position (its loop runs inside the command and lets window events run while it waits),
// the Stop button, the recording interval list, and the panel part that shows it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <exception>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/live/live_position.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_live.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st_tracks.h"

namespace ui {

namespace {

constexpr int txt_nmea_usb = 1125;
constexpr int txt_anhaengen_titel = 3430;
constexpr int txt_unveraendert = 6270;
constexpr int txt_aufgezeichnet = 6271;
constexpr int txt_keine_daten = 6280;

constexpr uint32_t weiss = 0xFFFFFF;
constexpr uint32_t gelb = 0x00FFFF;  // RGB 255, 255, 0

// The question before recording while tracks are held: true to go on (the tracks kept or
// discarded as answered), false when the user cancels or keeps changed tracks unsaved.
// Changed tracks are never discarded without the save question.
bool tracks_verwerfen_fragen(int knoepfe) {
    const int a = platform::MsgBox(gps_track_frage(),
                                   knoepfe | platform::vbQuestion | platform::vbDefaultButton2,
                                   app::res_txt(txt_anhaengen_titel));
    if (a == platform::vbYes) return true;
    if (a != platform::vbNo) return false;
    if (!track_aenderung_frei()) return false;
    draw::tracks_verwerfen();
    return true;
}

void farbe(QLabel* l, uint32_t c) { set_back_color(l, c); }

// The NMEA set-up: the rate of the chosen protocol, applied to an open port too (the port
// reopens with it), and the port opened on the link's device.
void nmea_einrichten() {
    app::AppState& a = app::state();
    platform::SerialControl& c = gps::garmin();
    gps::state().nmea_live = a.gps_pos_protokoll;
    gps::state().comm_puffer.clear();
    gps::state().empfang.clear();
    const std::string s = nmea_settings(a.gps_pos_protokoll);
    if (c.port_open() && c.settings() != s) c.set_port_open(false);
    c.set_settings(s);
    if (!c.port_open()) {
        c.set_in_buffer_size(8192);
        c.set_device(gps::com_geraet(a.gps_port));
        c.set_port_open(true);
    }
    c.set_rthreshold(1);
}

// The new piece of the recorded track, drawn at once into the drawing window.
void stueck_zeichnen(const LiveStueck& s) {
    if (!zeich_vorhanden()) return;
    zeich& z = zeich_fenster();
    platform::BildFlaeche& b = z.bild();
    b.draw_width = s.breite;
    b.set_fore_color(0);
    if (s.linie) b.line(s.x, s.y, s.x0, s.y0, 0u);
    if (s.kreis) b.circle(s.x, s.y, s.radius, 0u);
    z.update();
}

} // namespace

void zeich_st::live_bauen() {
    pos_pos = neu<QLabel>(zeich_pos, "pos_pos", 240, 1080, 4392, 285);
    pos_pos->setTextFormat(Qt::PlainText);
    set_tag(pos_pos, "");
    akt_pos->setCheckable(true);
    connect(akt_pos, &QAction::triggered, this, [this] { akt_pos_Click(); });
}

void zeich_st::akt_pos_Click() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::Zeichnung& zn = draw::state().zeichnung;
    if (a.gps_pos_protokoll > 0 && a.gps_port == 100) {
        platform::MsgBox(app::res_txt(txt_nmea_usb), platform::vbCritical);
        akt_pos->setChecked(z.akt_pos_aktiv);
        return;
    }
    if (z.akt_pos_aktiv) {
        pos_stop = -1;
        akt_pos->setChecked(true);
        return;
    }
    const auto fehler_ende = [&](const std::string& text) {
        platform::MsgBox(text + " in akt_pos", platform::vbCritical);
        zeich_pos->hide();
        z.akt_pos_aktiv = false;
        akt_pos->setChecked(false);
        live_marke_auffrischen();
        gps::nmea_verlassen();
    };
    try {
        // Start.
        akt_pos->setChecked(true);
        z.zeich_st.zeigen_t.value = 1;
        zeigen_t->setChecked(true);
        Edit_t_Click();
        // The view follows the live position from the start; the user may untick it.
        auto_pan->setChecked(true);
        if (a.mark_von >= 0 && a.mark_bis > 0 && zeich_st_nachbarn().mark_Click) zeich_st_nachbarn().mark_Click(5);
        Ausw->update();
        zn.akt_pos_x = -100;
        zn.akt_pos_y = -100;
        if (rec_sek != 0) {
            if (draw::state().trackp_max >= 0 && !tracks_verwerfen_fragen(platform::vbYesNoCancel)) {
                akt_pos->setChecked(false);
                return;
            }
            live_track_anlegen();
        }
        LiveLauf l;
        pos_stop = 0;
        zeich_pos->show();
        zeich_pos->raise();
        z.akt_pos_aktiv = true;
        zn.blink_phase = 1;
        l.warte_start = platform::Timer();
        l.datum_zustand = -4;
        const bool nmea = a.gps_pos_protokoll != 0;
        if (nmea) {
            try {
                nmea_einrichten();
            } catch (const platform::SerialError& e) {
                // A port that does not open, or refuses the rate: said plainly, and the
                // live position does not start.
                platform::MsgBox(std::string(e.what()) + " (" + gps::com_geraet(a.gps_port) + ", " +
                                     nmea_settings(a.gps_pos_protokoll) + ")",
                                 platform::vbCritical);
                zeich_pos->hide();
                z.akt_pos_aktiv = false;
                akt_pos->setChecked(false);
                gps::state().nmea_live = 0;
                return;
            }
        }
        live_marke_auffrischen();

        // The loop.
        for (;;) {
            if (pos_stop != 0) break;
            const LiveFix f = nmea ? nmea_warten(l, pos_stop) : garmin_abfrage();
            // A command that asked the loop to stop has run during the wait (it may have
            // opened or read a track, or saved the tracks before the program ends): the fix
            // that came meanwhile is neither shown nor recorded.
            if (pos_stop != 0) break;
            if (f.da) {
                std::string zone, x, y;
                geo::pos_text(f.pos, zone, x, y, 0, -1);
                const int16_t pf = geo::state().posform;
                std::string text = pf >= 0 && pf <= 2 ? y + "  " + x : zone + "   " + x + "   " + y;
                pos_pos->setText(platform::to_qstring(text));
                float sx = zn.akt_pos_x, sy = zn.akt_pos_y;
                draw::wgs_to_screen(f.pos, sx, sy, -1);
                still_zaehlen(l, f);
                const uint32_t grund = back_color(zeich_pos);
                farbe(pos_pos, weiss);
                repaint();
                platform::Sleep(50);
                farbe(pos_pos, grund);
                repaint();
                if (l.still_zaehler >= still_grenze) {
                    pos_pos->setText(platform::to_qstring(app::res_txt(txt_unveraendert, text)));
                    farbe(pos_pos, gelb);
                }
                l.gezeigt = true;
                // Keeping the position in view. The redraw shows the operations window, and a
                // window shown closes an open menu or list: while one is open the view waits
                // for a later fix, so that the user's click on it still counts.
                const float fb = zn.feld_breite, fh = zn.feld_hoehe;
                if (auto_pan->isChecked() && z.zeich_status > 0 && !QApplication::activePopupWidget() &&
                    (sx < fb / 4 || sx > 0.75f * fb || sy < fh / 4 || sy > 0.75f * fh)) {
                    z.zeich_st.Massstab_akt = {false, false, true};
                    geo::pos_rec span{};
                    draw::bild_ausdehnung(span);
                    geo::GeoState& g = geo::state();
                    g.box_min.lat = static_cast<int32_t>(std::llround(f.pos.lat - span.lat / 2.0));
                    g.box_min.lon = static_cast<int32_t>(std::llround(f.pos.lon - span.lon / 2.0));
                    g.box_max.lat = static_cast<int32_t>(std::llround(f.pos.lat + span.lat / 2.0));
                    g.box_max.lon = static_cast<int32_t>(std::llround(f.pos.lon + span.lon / 2.0));
                    const int16_t modus = 0;
                    draw::zeich_auftrag(modus);
                    draw::wgs_to_screen(f.pos, sx, sy, -1);
                }
                l.x = sx;
                l.y = sy;
                zn.akt_pos_x = sx;
                zn.akt_pos_y = sy;
                zn.akt_pos_alt = 0;
                kurs_berechnen(l, f);
                l.vorher = f.pos;
                // The view's redraw let events run: after a command that asked the loop to
                // stop meanwhile (a receiver command takes the port) nothing is recorded.
                if (pos_stop != 0) break;
                if (aufzeichnen(l, f, rec_sek, z.zeich_st.zeigen_p.value > 0, stueck_zeichnen))
                    pos_pos->setText(platform::to_qstring(app::res_txt(txt_aufgezeichnet, text)));
            } else {
                pos_pos->setText(platform::to_qstring(app::res_txt(txt_keine_daten, nmea ? "NMEA" : "Garmin")));
                farbe(pos_pos, gelb);
                zn.akt_pos_weg = 0;
                zn.akt_pos_alt = -1;
                l.still_zaehler = still_grenze;
            }
            live_marke_auffrischen();
            if (!nmea) garmin_takt(l, pos_stop);
        }

        // End.
        zeich_pos->hide();
        z.akt_pos_aktiv = false;
        akt_pos->setChecked(false);
        live_marke_auffrischen();
        if (gps::state().nmea_live != 0) gps::nmea_verlassen();
        if (rec_sek != 0) {
            z.zeich_st.zeigen_t.value = draw::state().trackp_max >= 0 ? 1 : 0;
            zeigen_t->setChecked(z.zeich_st.zeigen_t.value == 1);
            if (z.zeich_st.quer_auto.value == 1) z.zeich_st.quer.value = 2;
        }
        // The Edit Track panel closes by its own step, which also ends a marked range and
        // hand drawing. A trim that a receiver read during the run opened waits for the
        // user's answer instead: closing now would undo it, and the trim panel closes the
        // Edit Track panel itself when it ends.
        if (!z.trim_aktiv) schliess_pu_Click();
        track_titel->show();
        if (gps::garmin().port_open()) gps::garmin().set_port_open(false);
        draw::track_kumulieren();
    } catch (const std::exception& e) {
        fehler_ende(e.what());
    }
}

} // namespace ui
