/*
 * Reads tracks from a receiver and appends their points to the shared array of draw::state(),
 * where trackp_max is the last valid index. gps_protokoll and gps_port pick the road: the Magellan
 * hook, GPX files in a folder, Garmin packets, or GPX files on a drive. Packets go to kopf_lesen
 * and punkt_lesen, which share one Empfang and so depend on arrival order; drive files go through
 * the file job and then teilen. Old tracks are replaced or kept only once a first point has come.
 * Packet and drive reads end in the same date check, track choice and status update.
 */
#include "gps/trk_transfer.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/mark_bereich.h"
#include "draw/track_loeschen.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "gps/fields.h"
#include "gps/gpx_ordner.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/protocol.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "app/tracelog.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_entfernt = 2030;
constexpr int txt_punkte = 2410;
constexpr int txt_dateien = 2411;
constexpr int txt_frage = 2658;
constexpr int txt_empfang = 2660;
constexpr int txt_keine = 2670;
constexpr int txt_abbruch = 2680;
constexpr int txt_zu_viele = 2690;
constexpr int txt_protokoll = 2720;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_punkte_behalten = 10060;
constexpr int txt_ein_punkt_behalten = 10220;

constexpr uint8_t pid_trk_hdr = 99;
constexpr int32_t keine_position = 2147483647;
constexpr int32_t pause_sek = 28800;
constexpr int32_t sprung = 100000000;

// Bytes off .. off + n - 1 of the data; zero bytes where a short record ends before them.
std::string feld(const std::string& daten, size_t off, size_t n) {
    std::string f = off < daten.size() ? daten.substr(off, n) : std::string();
    f.resize(n, '\0');
    return f;
}

// The points a file brought are the read's first: they wait aside while the tracks are
// replaced or the read's name is entered, and then follow under that name.
void erste_punkte_einreihen(int32_t vorher) {
    draw::DrawState& d = draw::state();
    if (!app::erster_datensatz_offen() || d.trackp_max <= vorher) return;
    std::vector<draw::trackp_rec> neu(d.trackp.begin() + (vorher + 1), d.trackp.begin() + (d.trackp_max + 1));
    // The old end is restored before erster_datensatz, which may change the tracks. If 100 old
    // points are dropped there, trackp_max becomes -1 and the new points go to index 0; if they
    // stay, the new ones follow at 100. Hence trackp_max and track_max are read again afterwards.
    d.trackp_max = vorher;
    d.trackp.resize(static_cast<size_t>(vorher + 1));
    app::erster_datensatz();
    for (draw::trackp_rec& p : neu) p.trk_no = d.track_max;
    d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
    d.trackp.insert(d.trackp.begin() + (d.trackp_max + 1), std::make_move_iterator(neu.begin()),
                    std::make_move_iterator(neu.end()));
    d.trackp_max += static_cast<int32_t>(neu.size());
}

// Reads one receiver GPX file into the track array with the file job. Only a file that
// brought points changes the tracks: one that is damaged or holds none leaves them as they were.
void gpx_track_lesen(const std::string& pfad) {
    app::AppState& a = app::state();
    a.job_datei = pfad;
    // The job takes the path from job_datei and runs with the format "GPS"; the former format is
    // put back on both ways out, also when the job throws.
    const std::string format = a.track_format;
    a.track_format = "GPS";
    const int32_t vorher = draw::state().trackp_max;
    try {
        formats::D_T_Lesen_click(1);
    } catch (...) {
        a.track_format = format;
        throw;
    }
    a.track_format = format;
    erste_punkte_einreihen(vorher);
}

// Either coordinate alone is enough. The difference is formed in 64 bits because that of two
// 32-bit positions can overflow.
bool grosser_sprung(const draw::trackp_rec& p, const draw::trackp_rec& v) {
    return std::abs(static_cast<int64_t>(p.lat) - v.lat) >= sprung ||
           std::abs(static_cast<int64_t>(p.lon) - v.lon) >= sprung;
}

// What the packet transfer keeps while it decodes.
struct Empfang {
    // Protocol number and data types from the receiver's table. Protocols below 301 have no header
    // type of their own, so hdr_typ and pkt_typ are then the same.
    int16_t prot = 0, hdr_typ = 0, pkt_typ = 0;
    // 1 writes the depth at points that start no track, 2 also at those that do, 0 nowhere.
    int16_t tiefe_modus = 0;
    bool kopf = false;          // a point followed the last header
    std::string name;           // the pending name for the next point
    bool seg_uebertrag = false; // a dropped point started a segment
    int32_t farbe_aktiv = -1;
    // Kept points that start a track; the user gets a choice of tracks from two on.
    int32_t starts = 0;
    // Headers and points together, dropped points included, because the announced count covers
    // them all; a packet left out here would make a complete transfer look cut short.
    int32_t empfangen = 0;
};

// Prepares the name for the next point and clears kopf, which makes that point start a track. A
// header of another protocol or type changes nothing, so the following points continue the current
// track.
void kopf_lesen(Empfang& e, const std::string& daten, const std::string& paket) {
    if (e.prot == 301 && (e.hdr_typ == 310 || e.hdr_typ == 312)) {
        e.kopf = false;
        std::string rest = daten.size() > 2 ? daten.substr(2) : std::string();
        std::string name = nul_token(rest);
        const uint8_t farbe = daten.size() > 1 ? static_cast<uint8_t>(daten[1]) : 255;
        if (name == "ACTIVE LOG") {
            name.clear();
            e.farbe_aktiv = farbe;
        } else if (farbe != 255 && farbe < 16) {
            name += std::string(garmin_farben).substr(3 * farbe, 3);
        }
        e.name = name;
    } else if (e.prot == 302 && e.hdr_typ == 311) {
        // The two data bytes and the two bytes that follow them in the packet.
        e.name = hex_dump(feld(paket, 3, 4), false);
        e.kopf = false;
    }
}

// Decodes one point packet and appends it. Latitude, longitude and time lie at bytes 0, 4 and 8;
// the segment flag lies at 12, 20 or 24 depending on the type. Every way out counts the packet
// once in empfangen.
void punkt_lesen(Empfang& e, const std::string& daten) {
    draw::DrawState& d = draw::state();
    const app::AppState& a = app::state();
    draw::trackp_rec p;
    p.lat = str_long(feld(daten, 0, 4));
    p.lon = str_long(feld(daten, 4, 4));
    p.time = str_long(feld(daten, 8, 4));
    if (p.time == 2147483647) p.time = 0;
    // True for the first point of the transfer or after a header; such a point starts a track and
    // a segment even when its own flag is not set.
    const bool kopf_frei = !e.kopf;
    bool seg = kopf_frei;
    switch (e.pkt_typ) {
    case 300:
        seg = feld(daten, 12, 1)[0] == 1 || kopf_frei;
        p.alt = draw::alt_none;
        break;
    case 301:
        if (e.prot == 302) {
            // Under protocol 302 the four bytes at 20 belong to the name and are no flag, so a
            // segment starts only with its track.
            if (kopf_frei) e.name += "/" + hex_dump(feld(daten, 20, 4), false);
        } else {
            seg = feld(daten, 20, 1)[0] == 1 || kopf_frei;
        }
        break;
    case 302:
        seg = feld(daten, 24, 1)[0] == 1 || kopf_frei;
        break;
    default:
        break;
    }
    if (e.pkt_typ != 300) p.alt = hoehe_float(feld(daten, 12, 4));
    p.seg_start = seg || e.seg_uebertrag ? -1 : 0;
    p.trk_start = kopf_frei ? 1 : 0;
    p.text = e.name;
    if (p.time == -1) p.time = 0;
    p.scr_x = 0;
    p.pulse = draw::pulse_none;

    // A point without a position is dropped; what it started passes to the next point.
    if (p.lat == keine_position) {
        // p.seg_start already includes an earlier carry, so a segment start survives several
        // dropped points in a row. Name and kopf stay untouched, so a track start is handed on as
        // well.
        e.seg_uebertrag = p.seg_start != 0;
        ++e.empfangen;
        return;
    }
    e.name.clear();
    e.kopf = true;
    e.seg_uebertrag = false;

    // The read's first point: only now are the tracks replaced or its name entered.
    app::erster_datensatz();
    p.trk_no = d.track_max;
    ++d.trackp_max;
    if (static_cast<int32_t>(d.trackp.size()) <= d.trackp_max) d.trackp.resize(static_cast<size_t>(d.trackp_max) + 1000);
    d.trackp[static_cast<size_t>(d.trackp_max)] = p;
    draw::trackp_rec& neu = d.trackp[static_cast<size_t>(d.trackp_max)];
    if (d.trackp_max > 0) {
        const draw::trackp_rec& v = d.trackp[static_cast<size_t>(d.trackp_max) - 1];
        // The pause splits only when the option is set, a jump without it too. The point before
        // may also be the last of the old tracks.
        if ((a.zeich_einst.track_teilen && neu.time - v.time >= pause_sek) || grosser_sprung(neu, v)) neu.trk_start = 1;
        // Stepping trackp_max back is enough, as the next point overwrites the element; the return
        // comes before starts is raised, so the repeat is not counted as a track.
        if (neu.time == v.time && neu.lat == v.lat && neu.lon == v.lon && neu.seg_start != 0 && v.seg_start != 0) {
            // A repeated segment start: dropped.
            --d.trackp_max;
            ++e.empfangen;
            return;
        }
    }
    if (neu.trk_start != 0) ++e.starts;
    if (e.pkt_typ >= 301) {
        const std::string tiefe = feld(daten, 16, 4);
        if (tiefe != kein_single) {
            const float t = bytes_to_single(tiefe) / a.fakt_hoehe;
            // The depth text replaces the name, so mode 1 spares a track's first point, which
            // carries it. With fakt_hoehe 0.3048 a value of 3.048 gives 10.00.
            if (e.tiefe_modus == 2 || (e.tiefe_modus == 1 && neu.trk_start == 0))
                neu.text = "$ " + platform::Format(t, "0.00 ") + a.einheit_hoehe_text + " ";
        }
    }
    ++e.empfangen;
}

// The split of a mass-storage read at pauses, backward times and jumps.
void teilen(int32_t alt_max, bool zaehlen, int32_t& starts) {
    draw::DrawState& d = draw::state();
    if (!app::state().zeich_einst.track_teilen || alt_max + 1 > d.trackp_max) return;
    d.trackp[static_cast<size_t>(alt_max) + 1].text.clear();
    for (int32_t i = alt_max + 2; i <= d.trackp_max; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        const draw::trackp_rec& v = d.trackp[static_cast<size_t>(i) - 1];
        // Track starts are set anew by this rule and those of the file are cleared, while segment
        // starts inside a track stay. Times 08:00, 09:00 and 17:00 split before the third point,
        // exactly 28800 seconds after the second.
        if (p.time - v.time >= pause_sek || p.time < v.time || grosser_sprung(p, v)) {
            p.trk_start = 1;
            p.seg_start = -1;
            if (zaehlen) ++starts;
        } else {
            p.trk_start = 0;
        }
        p.text.clear();
    }
}

// Runs on each way out of G_T_Lesen, early returns included, and brings pointer, current point and
// cumulated values in line with the changed track. Errors are reported here, since an exception
// leaving a destructor would end the program.
class Ende {
public:
    ~Ende() {
        platform::SetBusyPointer(false);
        try {
            draw::trackp_akt_setzen(draw::trackp_akt());
            draw::track_kumulieren();
        } catch (const std::exception& e) {
            platform::report_error(e, "G_T_Lesen");
        }
    }
};

} // namespace

std::string download_titel(int32_t zeit) {
    return app::res_txt(txt_download_titel, platform::short_date_text(app::time_to_local(zeit)));
}

TrkNachbarn& trk_nachbarn() {
    static TrkNachbarn n;
    return n;
}

void G_T_Lesen() {
    Ende ende;
    try {
        app::AppState& a = app::state();
        draw::DrawState& d = draw::state();
        const GpsState& st = state();
        app::JobWindows& w = app::job_windows();
        trace_zeit(" read tracks command");
        w.op_cls();
        // The tracks change with the first point only: then they are marked as changed, and
        // the new points are those after the tracks as they stand at that moment.
        int32_t alt_max = d.trackp_max;
        const app::ErsterDatensatz erster([&] {
            model::save_state().track_geaendert = true;
            alt_max = d.trackp_max;
        });
        // The undo copy is of the track before the received points.
        draw::trackp_kopie_verwerfen();
        if (a.gps_protokoll > 0) {
            if (trk_nachbarn().mag_t_lesen) trk_nachbarn().mag_t_lesen();
            else platform::MsgBox(app::res_txt(app::txt_job_fehlt, "T_L"), platform::vbInformation);
            return;
        }
        // The folder road leaves by return, so the date check, track choice and point count below
        // do not apply to it; only Ende still runs.
        if (a.gps_protokoll == -2) {
            const std::string folder = gpx_ordner();
            if (folder.empty()) return;
            if (gpx_datei_waehlen("L", "", true, folder).empty()) return;
            const SelMagfile& s = selmagfile();
            int32_t dateien = 0;
            for (size_t k = 0; k < s.List1.size(); ++k) {
                if (!s.List1_selected[k]) continue;
                gpx_track_lesen(app::path_join(folder, s.List1[k]));
                ++dateien;
            }
            if (dateien >= 2) {
                app::op2_anz(app::res_txt(txt_dateien, dateien));
                w.op2_hoehe_zuruecksetzen();
            }
            return;
        }

        Empfang e;
        // A value that is no number, or too large, selects no depth text, as a missing key.
        e.tiefe_modus = static_cast<int16_t>(
            app::ini_zahl(app::ini_read("Main", "track_depth"), app::ZahlTyp::Integer).value_or(0));
        if (e.tiefe_modus != 1 && e.tiefe_modus != 2) e.tiefe_modus = 0;
        app::op_anz(app::res_txt(txt_frage));
        const std::string ident = garmin_ident(0);
        int32_t count = 0;
        bool einzeldatei = false;
        if (!ident.empty()) {
            // Read only after garmin_ident, as the table is that of the last identification;
            // column -1 holds the protocol number, the columns from 0 its data types.
            e.prot = st.prot(3, -1);
            e.hdr_typ = st.prot(3, 0);
            e.pkt_typ = e.prot >= 301 ? st.prot(3, 1) : st.prot(3, 0);
            const bool bekannt = e.prot >= 300 && e.prot <= 302;
            if (!bekannt) {
                platform::MsgBox(app::res_txt(txt_protokoll, platform::Str(e.prot)), platform::vbCritical);
                if (!app::trace_log()) return;
            }
            const std::string reply = garmin_comm(pid_command_data, int16_t{6}, pid_records, false);
            count = records_anzahl(reply);
            if (count < 1) {
                // The closing packet may still come when there are no records; it is fetched and
                // acknowledged so that it is not left over for the next job.
                if (ist_xfer_cmplt(garmin_comm(pid_ack, garmin_pid(pid_records), erwartet_jedes, true)))
                    xfer_cmplt_quittieren();
                app::op2_anz(app::res_txt(txt_keine, "GPS"));
            } else {
                d.trackp.reserve(static_cast<size_t>(d.trackp_max + 1 + count));
                // The status counts the points as they come (the count announced holds the
                // headers as well).
                app::op_anz(app::res_txt(txt_empfang, ident, "Track"));
                int32_t punkte = 0;
                app::fortschritt_kreis(0);
                platform::SetBusyPointer(true);
                int16_t last = garmin_pid(pid_records);
                const uint8_t id_punkt = static_cast<uint8_t>(garmin_pid(34));
                for (;;) {
                    app::fortschritt_kreis(static_cast<float>(e.empfangen) / static_cast<float>(count));
                    platform::DoEvents();
                    if (app::jobs().job_abbruch != 0) {
                        transfer_abbrechen();
                        break;
                    }
                    // Confirms the packet handled last and waits for the next, so a point is
                    // acknowledged only after it was decoded.
                    const std::string p = garmin_comm(pid_ack, last, erwartet_jedes, true);
                    if (ist_xfer_cmplt(p)) {
                        xfer_cmplt_quittieren();
                        break;
                    }
                    if (p.size() < 3) {
                        app::op2_anz(app::res_txt(txt_abbruch));
                        break;
                    }
                    // Tested after the closing packet, which is not part of the count: with 500
                    // announced, the 501st record stops the read.
                    if (e.empfangen >= count) {
                        platform::MsgBox(app::res_txt(txt_zu_viele), platform::vbCritical);
                        break;
                    }
                    if (!bekannt) continue;
                    last = static_cast<uint8_t>(p[1]);
                    const std::string daten = p.substr(3, static_cast<uint8_t>(p[2]));
                    if (last == id_punkt) {
                        punkt_lesen(e, daten);
                        app::op_anz(app::res_txt(txt_empfang, ident, ++punkte));
                    } else if (last == pid_trk_hdr) {
                        kopf_lesen(e, daten, p);
                        ++e.empfangen;
                    }
                }
            }
        } else if (a.gps_protokoll == 0 && a.gps_port == 100) {
            const std::string pfad = garmin_ident(2);
            if (!pfad.empty()) {
                a.selfil.GPX_Tracks = 1;
                gpx_track_lesen(pfad);
                a.track_format = "GPS";
                einzeldatei = true;
                // Counts the splits in e.starts, which decides whether the track choice follows.
                teilen(alt_max, true, e.starts);
            } else {
                const std::string drives = garmin_ident(1);
                if (drives.empty() || gpx_datei_waehlen("L", drives, true, "/").empty()) {
                    app::op2_anz(app::res_txt(txt_kein_empfaenger));
                } else {
                    const SelMagfile& s = selmagfile();
                    const size_t n = s.List1.size();
                    for (size_t k = 0; k < n; ++k) {
                        if (!s.List1_selected[k]) continue;
                        const std::string lw = s.drv_text();
                        gpx_track_lesen(app::path_join(lw.empty() ? std::string() : laufwerk_wurzel(lw[0]), s.List1[k]));
                        a.track_format = "GPS";
                        app::op_anz(app::res_txt(txt_punkte, formats::zahl(d.trackp_max - alt_max)));
                        app::op_balken(static_cast<float>(k + 1) / static_cast<float>(n));
                        platform::DoEvents();
                    }
                    app::op2_anz(app::res_txt(txt_punkte, formats::zahl(d.trackp_max - alt_max)));
                    int32_t keine = 0;
                    // The count is thrown away: e.starts stays 0, so only the dates are checked
                    // and no track choice follows.
                    teilen(alt_max, false, keine);
                }
            }
        } else {
            // Nobody answered the identification: said as the waypoint and route reads say
            // it; with that text shown the end below adds no count.
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
        }

        // The end of the Garmin roads.
        platform::SetBusyPointer(false);
        // count is above 0 only in a packet transfer, so a file read is never incomplete here; 320
        // records of 500 announced are.
        const bool unvollstaendig = e.empfangen < count;
        if (unvollstaendig && w.op2_anz_text().empty()) {
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            platform::MsgBox(app::res_txt(txt_unvollstaendig), platform::vbCritical);
        }
        // Taken before the track choice shortens the array: 300 new points with 120 removed leave
        // 180 for the message.
        const int32_t neu = d.trackp_max - alt_max;
        const int32_t entfernt = neu > 0 ? trk_nachbearbeiten(alt_max, e.starts, einzeldatei) : 0;
        if (w.op2_anz_text().empty()) {
            std::string t = app::res_txt(txt_punkte, formats::zahl(neu));
            if (entfernt > 0) t += " " + app::res_txt(txt_entfernt, formats::zahl(entfernt));
            app::op2_anz(t);
        }
        // A transfer that ended early keeps its points (those the track choice kept), and the
        // status counts them below the reason.
        if (unvollstaendig && neu - entfernt > 0)
            download_unvollstaendig(neu - entfernt, txt_ein_punkt_behalten, txt_punkte_behalten);
        app::ZeichStControls& zs = a.zeich_einst.zeich_st;
        zs.zeigen_t.value = d.trackp_max >= 0 ? 1 : 0;
        if (zs.quer_auto.value == 1) zs.quer.value = 2;
        a.mark_von = 0;
        a.mark_bis = 0;
        if (a.zeich_einst.zeich_status != 0) {
            draw::mark_zeigen(-1);
            draw::mark_bereich(1, 0, 0);
        }
        zs.OSM_Web_do_enabled = false;
        zs.OK_alle.visible = false;
        d.head_neu = -1;
        if (d.trackp_max >= 0) {
            // A read that brought no new point (no receiver, nothing stored) leaves the
            // title as it was.
            if (d.trackp_max > alt_max && platform::Trim(zs.track_titel).empty())
                zs.track_titel = download_titel(d.trackp[0].time);
            zs.track_titel_visible = true;
        }
        // Written only when an active log header came; its colour number becomes the profile's
        // track_defcol.
        if (e.farbe_aktiv >= 0) app::ini_write(a.profil, "track_defcol", std::to_string(e.farbe_aktiv));
    } catch (const std::exception& ex) {
        platform::report_error(ex, "G_T_Lesen");
    }
}

} // namespace gps
