#include "gps/magellan.h"

#include <QDate>
#include <QString>

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/trk_transfer.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_gelesen = 2410;
constexpr int txt_frage = 2658;
constexpr int txt_empfang = 2660;
constexpr int txt_keine = 2680;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_datum = 2735;
constexpr int txt_unvollstaendig_behalten = 10060;
constexpr int txt_ein_punkt_behalten = 10220;
constexpr int txt_kapazitaet = 2760;
constexpr int txt_gesendet = 2830;
constexpr int txt_zu_viele = 2850;
constexpr int txt_senden = 2860;
constexpr int txt_nichts = 2870;

// Seconds from the gap after which a point starts a new segment.
constexpr int32_t segment_luecke = 300;

class Zeiger {
public:
    ~Zeiger() { platform::SetBusyPointer(false); }
};

// A time field "hhmmss" (more may follow, such as hundredths): six digits at least.
bool zeit_gueltig(const std::string& t) {
    if (t.size() < 6) return false;
    for (size_t i = 0; i < 6; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// The date (days since 1989-12-31) of "ddmmyy"; -1 when it is no date.
int32_t datum_lesen(const std::string& t) {
    if (t.size() < 6) return -1;
    const int d = static_cast<int>(platform::Val(t.substr(0, 2)));
    const int m = static_cast<int>(platform::Val(t.substr(2, 2)));
    int y = static_cast<int>(platform::Val(t.substr(4, 2)));
    y += y < 30 ? 2000 : 1900;
    const QDate q(y, m, d);
    if (!q.isValid()) return -1;
    return static_cast<int32_t>(QDate(1989, 12, 31).daysTo(q));
}

// A date typed in the date question: ISO or day.month.year; -1 when it is none.
int32_t datum_eingabe(const std::string& t) {
    const QString s = QString::fromStdString(platform::Trim(t));
    for (const char* f : {"yyyy-MM-dd", "d.M.yyyy", "d/M/yyyy"}) {
        const QDate q = QDate::fromString(s, QString::fromLatin1(f));
        if (q.isValid() && q.year() > 1990 && q.year() < 2100) return static_cast<int32_t>(QDate(1989, 12, 31).daysTo(q));
    }
    return -1;
}

// Today as a day number since 1989-12-31.
int32_t heute() { return formats::heute_zeit() / 86400; }

std::string tageszeit(int32_t t) {
    const int32_t s = ((t % 86400) + 86400) % 86400;
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
    return b;
}

std::string datum_text(int32_t t) {
    const QDate q = QDate(1989, 12, 31).addDays(t / 86400);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%02d", q.day(), q.month(), q.year() % 100);
    return b;
}

// What the panel shows after a download, as after reading a track file.
void abschluss(int32_t vorher) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::DrawState& d = draw::state();
    platform::SetBusyPointer(false);
    const int32_t neu = d.trackp_max - vorher;
    std::string& titel = z.zeich_st.track_titel;
    // A download that brought no new point (no receiver, a time-out at once) leaves the
    // title as it was.
    const bool titel_setzen = d.trackp_max >= 0 && neu > 0;
    if (titel_setzen && (titel.empty() || titel[0] == '<')) titel = d.trackp[0].text;
    if (app::job_windows().op2_anz_text().empty()) app::op2_anz(app::res_txt(txt_gelesen, formats::zahl(neu)));
    formats::track_anzeige_neu();
    if (d.trackp_max >= 0) {
        if (titel_setzen && titel.empty()) titel = download_titel(d.trackp[0].time);
        z.zeich_st.track_titel_visible = true;
    }
    draw::trackp_akt_setzen(draw::trackp_akt());
    draw::track_kumulieren();
}

} // namespace

namespace {

// The fields of one track sentence.
struct TrkSatz {
    int32_t lat = 0, lon = 0;
    int16_t alt = model::alt_none;
    std::string zeit, gueltig, name, datum;
};

// Reads a track sentence; cs gets its checksum digits.
TrkSatz trk_satz_lesen(const std::string& line, std::string& cs) {
    TrkSatz t;
    const size_t stern = line.find('*');
    std::string rest = stern == std::string::npos ? line : line.substr(0, stern);
    cs = stern == std::string::npos ? std::string() : line.substr(stern + 1);
    app::get_token(rest, ",");
    mag_position_lesen(rest, t.lat, t.lon);
    t.alt = mag_hoehe_lesen(rest);
    t.zeit = app::get_token(rest, ",");
    t.gueltig = app::get_token(rest, ",");
    t.name = app::get_token(rest, ",");
    t.datum = app::get_token(rest, ",");
    return t;
}

// What the points of one download share while they are appended.
struct Aufbau {
    int32_t n = 0;       // points appended
    int32_t tag = -1;    // the date of the points, -1 while none is known
    std::string letzter_name;
    bool erster = true;
};

// Appends the point of sentence t to the track array, dated by its own date, the one before,
// or the date asked for; a sentence that is not valid adds none.
void punkt_anhaengen(const TrkSatz& t, Aufbau& a) {
    draw::DrawState& d = draw::state();
    // The download's first point: only now are the tracks replaced or its name entered.
    if (t.gueltig == "A") app::erster_datensatz();
    ++d.trackp_max;
    if (d.trackp_max >= static_cast<int32_t>(d.trackp.size())) d.trackp.resize(static_cast<size_t>(d.trackp_max) + 1001);
    draw::trackp_rec& p = d.trackp[static_cast<size_t>(d.trackp_max)];
    p.lat = t.lat;
    p.lon = t.lon;
    p.alt = t.alt;
    if (t.zeit.empty()) {
        p.time = 0;
    } else {
        if (!t.datum.empty()) {
            const int32_t tg = datum_lesen(t.datum);
            if (tg >= 0) a.tag = tg;
        }
        while (a.tag < 0) {
            const std::string vorgabe = platform::short_date_text(platform::DateSerial(1989, 12, 31) + heute());
            const std::string antwort = app::finbox(app::res_txt(txt_datum), "", vorgabe, "", "", "", false);
            if (platform::Trim(antwort).empty()) a.tag = heute();
            else a.tag = datum_eingabe(antwort);
        }
        const double sek = platform::Val(t.zeit.substr(0, 2)) * 3600 + platform::Val(t.zeit.substr(2, 2)) * 60 +
                           platform::Val(t.zeit.substr(4, 2));
        p.time = static_cast<int32_t>(std::round(a.tag * 86400.0 + sek));
    }
    // A time before the point before it: the log went past midnight.
    // Points without a time take no part in it.
    const int32_t davor = d.trackp_max > 0 ? d.trackp[static_cast<size_t>(d.trackp_max) - 1].time : 0;
    if (a.n > 0 && p.time != 0 && davor != 0 && p.time < davor) {
        ++a.tag;
        p.time += 86400;
    }
    if (d.trackp_max > 0)
        p.seg_start = p.time - d.trackp[static_cast<size_t>(d.trackp_max) - 1].time > segment_luecke ? -1 : 0;
    p.seg_start = a.erster ? -1 : p.seg_start;
    p.trk_start = a.erster ? 1 : 0;
    p.scr_x = 0;
    p.trk_no = d.track_max;
    if (t.gueltig != "A") {
        --d.trackp_max;
        return;
    }
    a.erster = false;
    p.text.clear();
    if (t.name != a.letzter_name) {
        p.text = t.name;
        a.letzter_name = t.name;
    }
    ++a.n;
}

} // namespace

void mag_t_lesen() {
    Zeiger zeiger;
    const bool drive = app::state().gps_port == 100;
    draw::DrawState& d = draw::state();
    int32_t vorher = d.trackp_max;
    // The new points are those after the tracks as they stand when the first one comes.
    const app::ErsterDatensatz basis([&] { vorher = d.trackp_max; });
    bool datei_offen = false;
    struct Schluss {
        int32_t vorher;
        bool& datei_offen;
        ~Schluss() {
            if (datei_offen && mag_datei().offen) mag_datei().schliessen();
        }
    } schluss{vorher, datei_offen};
    app::op_anz(app::res_txt(txt_frage));
    std::string id = garmin_ident(0);
    if (id.empty()) {
        app::op2_anz(app::res_txt(txt_kein_empfaenger));
        abschluss(vorher);
        return;
    }
    std::string line;
    if (drive) {
        id = mag_usb_datei("TL", id);
        if (id.empty()) {
            abschluss(vorher);
            return;
        }
        datei_offen = true;
        line = mag_datei().datenzeile();
    } else {
        mag_handon();
        line = mag_comm("CMD,TRACK", "TRK");
    }
    app::op_anz(app::res_txt(txt_empfang, id, "Track"));
    platform::SetBusyPointer(true);
    // The sentences are taken first and the points made after the transfer, so that the
    // question for their date never stands while the receiver waits for an acknowledgement
    // (it would send its sentence again and give up).
    std::vector<TrkSatz> saetze;
    int32_t n = 0;
    std::string cs;
    bool stumm = false;
    bool ende = false;
    for (;;) {
        if (line == mag_ende) {
            ende = true;
            break;
        }
        if (line.empty()) {
            stumm = true;
            break;
        }
        TrkSatz t = trk_satz_lesen(line, cs);
        if (!t.zeit.empty() && !zeit_gueltig(t.zeit)) {
            // A damaged sentence: the points before it stay, the transfer ends here.
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            if (!drive) mag_comm("CMD,STOP", "");
            break;
        }
        // The status counts the points taken, this one included.
        if (t.gueltig == "A") app::op_anz(app::res_txt(txt_empfang, id, ++n));
        saetze.push_back(std::move(t));
        if (drive) {
            if (app::jobs().job_abbruch != 0 || mag_datei().am_ende()) break;
            line = mag_datei().zeile();
        } else {
            platform::DoEvents();
            if (app::jobs().job_abbruch != 0) {
                mag_comm("CMD,STOP", "");
                break;
            }
            line = mag_comm("CSM," + cs, "TRK");
        }
    }
    // A receiver that stopped answering gets no acknowledgement and no HANDOFF. The end line
    // is acknowledged as every sentence of the unit, with its own checksum: a unit that wants
    // that sends it again and again otherwise. After a stop the data sentence not yet
    // acknowledged is.
    if (!drive && !stumm) {
        mag_comm("CSM," + (ende ? mag_pruefziffern("$PMGNCMD,END") : cs), "");
        mag_comm("CMD,HANDOFF", "");
    }
    Aufbau aufbau;
    for (const TrkSatz& t : saetze) punkt_anhaengen(t, aufbau);
    if (stumm) {
        app::op2_anz(app::res_txt(txt_keine));
        // What came before stays: the track is said to be incomplete.
        if (aufbau.n > 0) download_unvollstaendig(aufbau.n, txt_ein_punkt_behalten, txt_unvollstaendig_behalten);
    }
    abschluss(vorher);
}

void mag_t_schreiben() {
    Zeiger zeiger;
    const app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    const bool drive = a.gps_port == 100;
    const int32_t count = d.trackp_max + 1;
    if (count > a.gps_max_trackp &&
        platform::MsgBox(app::res_txt(txt_zu_viele, count, "GPS") + "\r\n" + app::res_txt(txt_kapazitaet),
                         platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) != platform::vbOK)
        return;
    const std::string id = mag_upload_beginnen("TS");
    if (id.empty()) return;
    app::op_anz(app::res_txt(txt_senden, id, count));
    app::fortschritt_kreis(0);
    if (count < 1) {
        app::op2_anz(app::res_txt(txt_nichts));
    } else {
        platform::SetBusyPointer(true);
        bool gestoppt = false;
        for (int32_t i = 0; i <= d.trackp_max; ++i) {
            app::fortschritt_kreis(static_cast<float>(i + 1) / static_cast<float>(count));
            const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            // A point without a time gets the time of day its index gives.
            const int32_t t = p.time == 0 ? i : p.time;
            std::string body = "TRK," + mag_positionsfelder(p.lat, p.lon) + ",";
            body += p.alt > model::alt_none ? std::to_string(p.alt) + ",M," : std::string(",,");
            body += tageszeit(t) + ".00,A";
            platform::DoEvents();
            if (drive) {
                std::string line = "$PMGN" + body + ",," + datum_text(p.time);
                mag_checksum(line);
                mag_datei().schreibe(line);
                if (app::jobs().job_abbruch != 0) {
                    gestoppt = i < d.trackp_max;
                    break;
                }
            } else if (mag_comm(body, "CSM").empty() || app::jobs().job_abbruch > 0) {
                gestoppt = true;
                break;
            }
        }
        app::op2_anz(gestoppt ? app::res_txt(txt_unvollstaendig) : app::res_txt(txt_gesendet, count));
    }
    mag_upload_beenden();
}

} // namespace gps
