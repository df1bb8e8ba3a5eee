/*
 * Reads and writes track points of two text formats, one point per line. The Garlink reader cuts
 * its lines at fixed columns, while the Gardown reader splits them at blanks and acts only on D
 * and T lines. Both turn a line into position and time, add the point with punkt_neu and let
 * zeit_segment set its start flags from the time of the point before. The writers share
 * kopf_schreiben, which sets the position format before any point is turned into text, and then
 * append line after line to job.daten.
 */
#include "formats/garlink_track.h"

#include <cctype>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "formats/fields.h"
#include "formats/jobs.h"
#include "formats/track_text.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* monate = "JanFebMarAprMayJunJulAugSepOctNovDec";

platform::Date als_datum(int32_t zeit) {
    return zeit / 86400.0 + app::zeit_basis;
}

// The inverse of als_datum. It rounds instead of cutting, because a day fraction such as 1/86400
// is not exact in binary and cutting could lose a second.
int32_t als_zeit(platform::Date d) {
    return platform::CLng((d - app::zeit_basis) * 86400.0);
}

std::string zwei(int v) {
    return platform::Format(static_cast<double>(v), "00");
}

// "hh:mm:ss" with the time separator of the files.
std::string uhrzeit(platform::Date d) {
    return zwei(platform::Hour(d)) + ":" + zwei(platform::Minute(d)) + ":" + zwei(platform::Second(d));
}

// A time of day "h:mm:ss" (or "h:mm"); false when it is not one.
bool tageszeit(const std::string& s, platform::Date& t) {
    // Collects digits until a colon or the end closes a part. "7:05" gives the parts 7, 5 and 0;
    // "7:", "7" and "1:2:3:4" are refused. The result t is set only on success.
    const std::string z = platform::Trim(s);
    int teile[3] = {0, 0, 0};
    int n = 0;
    std::string zahl;
    for (size_t i = 0; i <= z.size(); ++i) {
        // The end of the text closes the last part just as a colon does, which is why the loop
        // runs one step past the last character.
        if (i == z.size() || z[i] == ':') {
            if (zahl.empty() || n > 2) return false;
            // A part has at most three digits, so std::stoi cannot overflow here; the ranges are
            // checked after the loop.
            teile[n++] = std::stoi(zahl);
            zahl.clear();
        } else if (std::isdigit(static_cast<unsigned char>(z[i])) && zahl.size() < 3) {
            zahl += z[i];
        } else {
            return false;
        }
    }
    if (n < 2 || teile[0] > 23 || teile[1] > 59 || teile[2] > 59) return false;
    t = platform::TimeSerial(teile[0], teile[1], teile[2]);
    return true;
}

// Returns the longitude and puts the latitude into lat. The writers cut both texts at fixed
// places, so kopf_schreiben must have set format 1 before.
std::string grad_texte(const draw::trackp_rec& p, std::string& lat) {
    std::string zone, lon;
    geo::pos_text(geo::pos_rec{p.lat, p.lon}, zone, lon, lat, -1, -1);
    return lon;
}

// The frame's opening of both writers: format 1, the datum question and the header.
void kopf_schreiben(TrackSchreibJob& job, const std::string& wgs_name, const std::string& vor,
                    const std::string& anz) {
    format_fuer_job(1, job.datum_alt);
    job.daten += vor + datum_schreiben(wgs_name) + "\r\n";
    app::op_anz(anz);
    platform::DoEvents();
}

} // namespace

void zeit_segment(TrackLeseJob& job, draw::trackp_rec& p, int32_t& zeit_vorher) {
    // Despite its name, erster_punkt is false until the first point has been seen and true from
    // then on. The caller's start value of zeit_vorher is therefore not used for that point.
    if (!job.erster_punkt) {
        p.trk_start = 1;
        p.seg_start = -1;
    } else {
        p.trk_start = 0;
        // The 64-bit difference cannot overflow. A gap of exactly 300 s stays in the segment, 301
        // s starts a new one, and a step back in time starts none.
        p.seg_start = static_cast<int64_t>(p.time) - zeit_vorher > 300 ? -1 : 0;
    }
    // Updated for each point, so the gap is measured from the direct predecessor and not from the
    // start of the segment.
    zeit_vorher = p.time;
    job.erster_punkt = true;
}

TrackLeseEnde garlink_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    const std::string text = datei_text(a.job_datei);
    Zeilen zeilen(text);
    std::string kopf;
    zeilen.naechste(kopf);
    if (kopf.find("Lat/Lon") == std::string::npos) {
        track_datei_meldung(2470, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    format_fuer_job(1, job.datum_alt);
    geo::datum_select(kopf, "WGS-84");
    a.zeich_einst.zeich_st.track_titel = "Garlink import";
    track_lese_anfang(job, text);
    // Taken after track_lese_anfang; all points of the file are added under this one track number.
    const int32_t track = draw::state().track_max;
    int32_t vorher = 0;
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        // Empty lines (a last line end, for example) hold no point.
        if (platform::Trim(zeile).empty()) continue;
        platform::Date tz = 0;
        // Columns counted from 1: latitude 1 to 12, longitude 14 to 25, date 27 to 34, time 36 to
        // 43. A line that is not empty and has no valid time there ends the reading with an error
        // that quotes it.
        if (!tageszeit(platform::Mid(zeile, 36, 8), tz))
            throw platform::Error(a.job_datei + ": " + zeile);
        int jahr = static_cast<int>(platform::Val(platform::Mid(zeile, 27, 2)));
        // The same split as for the waypoint files: 29 gives 2029 and 30 gives 1930.
        jahr += jahr < 30 ? 2000 : 1900;
        const platform::Date tag = platform::DateSerial(jahr, static_cast<int>(platform::Val(platform::Mid(zeile, 30, 2))),
                                                        static_cast<int>(platform::Val(platform::Mid(zeile, 33, 2))));
        geo::pos_rec pos{};
        // The longitude is passed before the latitude, although it stands second in the line.
        geo::koord_parse("", platform::Mid(zeile, 14, 12), platform::Mid(zeile, 1, 12), pos, -1, -1);
        draw::trackp_rec& p = punkt_neu(job, pos.lat, pos.lon, als_zeit(tag + tz), draw::alt_none, track);
        // Needs the time already stored in p, so it comes after punkt_neu.
        zeit_segment(job, p, vorher);
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void garlink_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    kopf_schreiben(job, "WGS-84", "Description:Lat/Lon,,", dateiart("Garlink"));
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string lat;
        const std::string lon = grad_texte(p, lat);
        const platform::Date t = als_datum(p.time);
        // "N 48°12.3456" and "E011°30.1234" become "048°12.3456N 011°30.1234E ", which is 26
        // characters, so the date starts at column 27 as garlink_track_lesen expects. A minutes
        // field of another width would shift all later columns.
        job.daten += "0" + platform::Mid(lat, 3) + platform::Left(lat, 2) + platform::Mid(lon, 2) +
                     platform::Left(lon, 1) + " " + platform::FormatDate(t, "yy.mm.dd") + " " + uhrzeit(t) +
                     " \r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

TrackLeseEnde gardown_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    const std::string text = datei_text(a.job_datei);
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    track_lese_anfang(job, text);
    const int32_t track = draw::state().track_max;
    int32_t vorher = 0;
    Zeilen zeilen(text);
    std::string zeile;
    while (zeilen.naechste(zeile)) {
        const std::string key = platform::Left(zeile, 3);
        std::string rest = platform::Mid(zeile, 4);
        if (key == "D  ") {
            // Format and datum are set when the D line comes by, so it has to stand before the
            // points it applies to.
            format_fuer_job(1, job.datum_alt);
            geo::datum_select(rest, "100");
        } else if (key == "T  ") {
            const std::string t1 = app::get_token(rest, " ");
            const std::string t2 = app::get_token(rest, " ");
            const std::string t3 = app::get_token(rest, " ");
            const std::string t4 = app::get_token(rest, " ");
            // Skips the four blanks the writer puts in front of the month.
            rest = platform::Mid(rest, 5);
            std::string vorlage = "dd-MMM-yy hh:mm:ss";
            // Overwrites the template from position ab, counted from 1, and stops at its end, so
            // an overlong word cannot make it grow.
            auto ueber = [&vorlage](size_t ab, const std::string& s) {
                for (size_t k = 0; k < s.size() && ab - 1 + k < vorlage.size(); ++k) vorlage[ab - 1 + k] = s[k];
            };
            // The calls follow the order of the words in the file, since each get_token removes
            // one from rest. "Mar 05 12:34:56 2020" ends as "05-MAR-20 12:34:56".
            ueber(4, platform::UCase(app::get_token(rest, " ")));
            ueber(1, app::get_token(rest, " "));
            ueber(11, app::get_token(rest, " "));
            ueber(8, platform::Mid(app::get_token(rest, " "), 3));
            geo::pos_rec pos{};
            // t1 and t2 are degrees and minutes of the latitude, t3 and t4 those of the longitude;
            // they are joined with the degree sign for the parser.
            geo::koord_parse("", t3 + "\xB0" + t4, t1 + "\xB0" + t2, pos, -1, -1);
            draw::trackp_rec& p =
                punkt_neu(job, pos.lat, pos.lon, app::datum_text_sek(vorlage), draw::alt_none, track);
            zeit_segment(job, p, vorher);
        }
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void gardown_track_schreiben(TrackSchreibJob& job) {
    const draw::DrawState& d = draw::state();
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    kopf_schreiben(job, "100   WGS 84", "D  ", dateiart("Gardown"));
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string lat;
        const std::string lon = grad_texte(p, lat);
        const platform::Date t = als_datum(p.time);
        const int monat = platform::Month(t);
        // Six characters of the minutes and a 0 make the field, so "12.3456" is written as
        // "12.3450". The month name starts at 3 * (month - 1), which is 6 for March.
        job.daten += "T  " + platform::Left(lat, 1) + platform::Mid(lat, 3, 2) + " " + platform::Mid(lat, 6, 6) +
                     "0 " + platform::Left(lon, 4) + " " + platform::Mid(lon, 6, 6) + "0 " + "    " +
                     std::string(monate + 3 * (monat - 1), 3) + " " + zwei(platform::Day(t)) + " " + uhrzeit(t) +
                     " " + platform::Format(static_cast<double>(platform::Year(t)), "0000") + " \r\n";
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

} // namespace formats
