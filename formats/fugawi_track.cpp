/*
 * Reads track points from comma-separated lines into the shared draw state and writes a range of
 * its points back as such lines. Each line read is first probed on a copy to find its layout, then
 * brought to one field order, so that a single path parses position, altitude and date for both
 * layouts. The point is appended through punkt_anhaengen and completed by zeit_segment, which
 * needs its time. The writer collects its rows in job.daten. Both switch the display format and
 * leave restoring it to an AnzeigeZurueck object created beforehand.
 */
#include "formats/fugawi_track.h"


#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/garlink_track.h"
#include "formats/jobs.h"
#include "formats/track_text.h"
#include "formats/zeilen_felder.h"
#include "geo/datum.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// The layout number offered when the profile has none.
constexpr const char* layout_vorgabe = "2";

// A date text as the files carry it: the system's short date (yyyy-mm-dd) or a day.month.year
// date, each optionally followed by a blank and a time of day hh:mm[:ss].
bool datum_lesen(const std::string& text, platform::Date& d) {
    // The order matters for texts both could read: the day-first reading is tried only when the
    // general recognizer refuses.
    return platform::date_recognize(text, d) || datum_tag_zuerst(text, d);
}

} // namespace

TrackLeseEnde fugawi_track_lesen(TrackLeseJob& job) {
    // Comes first, so an unreadable file ends the job before the display is touched.
    const std::string text = datei_text(app::state().job_datei);
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    format_fuer_job(0, job.datum_alt);
    geo::datum_select("-", "");
    track_lese_anfang(job, text);
    // Fetched once after track_lese_anfang, so the whole file gets one track number.
    const int32_t track = draw::state().track_max;
    // Lives outside the loop because zeit_segment needs it from one point to the next.
    int32_t vorher = 0;
    Zeilen zeilen(text);
    std::string zeile;
    int32_t gelesen = 0;
    while (zeilen.naechste(zeile)) {
        if (platform::Left(zeile, 1) == "#") continue;
        // Empty lines hold no point.
        if (platform::Trim(zeile).empty()) {
            // Progress is reported here too, so a long run of empty lines can still be stopped.
            if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
            continue;
        }
        std::string rest = zeile;
        bool fremd = false;
        // The program's own layout begins with latitude and longitude; the one of GPSBabel and
        // other converters has name, comment and description before them. A line with no
        // latitude and longitude in either place ends the reading as damage.
        {
            // get_token removes what it returns, so the test works on a copy and rest still stands
            // at the start of the line.
            std::string probe = zeile;
            double g = 0;
            const std::string f1 = app::get_token(probe, ",");
            const std::string f2 = app::get_token(probe, ",");
            // For "48.1,11.5,520,050314,101530" the first pair fits. For
            // "P1,,,48.1,11.5,520,20050314,101530" it fails, the third field is skipped and fields
            // four and five are tested.
            if (!grad_feld(f1, 90, g) || !grad_feld(f2, 180, g)) {
                app::get_token(probe, ",");
                const std::string f4 = app::get_token(probe, ",");
                const std::string f5 = app::get_token(probe, ",");
                if (!grad_feld(f4, 90, g) || !grad_feld(f5, 180, g)) {
                    // Points taken from earlier lines stay, and the closing call after the loop
                    // still runs.
                    beschaedigt_melden(app::state().job_datei, gelesen);
                    break;
                }
                // Drops name, comment and description, after which rest begins with the latitude
                // in both layouts.
                for (int k = 0; k < 3; ++k) app::get_token(rest, ",");
                fremd = true;
            }
        }
        ++gelesen;
        const std::string breite = app::get_token(rest, ",");
        const std::string laenge = app::get_token(rest, ",");
        const std::string hoehe_text = app::get_token(rest, ",");
        // The converters leave the altitude of a point without one empty.
        const double hoehe = fremd && platform::Trim(hoehe_text).empty() ? -1e9 : platform::Val(hoehe_text);
        std::string datum = platform::Trim(app::get_token(rest, ","));
        std::string zeit;
        bool umgebaut = false;
        // Six characters are taken as year, month, day and turned round: "050314" becomes
        // "14.03.05 ". The blank at the end is there for the time.
        if (datum.size() == 6) {
            datum = platform::Mid(datum, 5, 2) + "." + platform::Mid(datum, 3, 2) + "." + platform::Mid(datum, 1, 2) + " ";
            umgebaut = true;
        } else if (datum.size() == 8 && datum.find('.') != std::string::npos) {
            // A dotted date is already day-first, and its time is appended unchanged rather than
            // cut into pairs of digits.
            datum = platform::Trim(datum + " " + app::get_token(rest, ","));
        } else if (datum.size() == 8) {
            // "20050314" becomes "14.03.2005 ".
            datum = platform::Mid(datum, 7, 2) + "." + platform::Mid(datum, 5, 2) + "." + platform::Left(datum, 4) + " ";
            umgebaut = true;
        }
        if (umgebaut) {
            // Only a rebuilt date takes its time from digits: "101530" becomes "10:15:30". An
            // empty time field leaves the date alone.
            zeit = platform::Trim(app::get_token(rest, ","));
            if (!zeit.empty())
                datum += platform::Mid(zeit, 1, 2) + ":" + platform::Mid(zeit, 3, 2) + ":" + platform::Mid(zeit, 5, 2);
        }
        geo::pos_rec pos{};
        // Takes the longitude before the latitude, unlike the file.
        geo::koord_parse("", laenge, breite, pos, -1, -1);
        draw::trackp_rec& p = punkt_anhaengen(job);
        p.lat = pos.lat;
        p.lon = pos.lon;
        p.alt = hoehe >= -32768 ? platform::CInt(hoehe) : draw::alt_none;
        platform::Date d = 0;
        // An unreadable date doesn't reject the point; it is kept with time 0. Otherwise days
        // become seconds, half a day giving 43200.
        p.time = datum_lesen(datum, d) ? platform::CLng((d - app::zeit_basis) * 86400.0) : 0;
        p.scr_x = 0;
        p.trk_no = track;
        // Must follow the assignment of p.time.
        zeit_segment(job, p, vorher);
        if (track_lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void fugawi_track_schreiben(TrackSchreibJob& job) {
    app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    // Created before the format changes, so the old display also returns if a later step throws.
    AnzeigeZurueck zurueck(job.posform_alt, job.datum_alt);
    format_fuer_job(0, job.datum_alt);
    datum_schreiben("");
    std::string vorgabe = platform::Trim(app::ini_read(a.profil, "Fugawi"));
    if (vorgabe.empty()) vorgabe = layout_vorgabe;
    const std::string antwort =
        app::finbox(app::res_txt(2510, "Fugawi"), "Fugawi Export", vorgabe, "", "", "", false);
    // An empty answer isn't stored; it gives layout 0, which writes like 1 and 2.
    if (!antwort.empty()) app::ini_write(a.profil, "Fugawi", antwort);
    const int16_t layout = platform::CInt(platform::Val(antwort));
    app::op_anz(dateiart("Fugawi TXT"));
    // Lets the window show the new text before the loop keeps the program busy.
    platform::DoEvents();
    // Both ends are included; a first index above the last writes no rows.
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        std::string zone, lon, lat;
        geo::pos_text(geo::pos_rec{p.lat, p.lon}, zone, lon, lat, -1, -1);
        // A decimal comma would split the number into two fields.
        lon = app::comma_to_point(lon);
        lat = app::comma_to_point(lat);
        // The hemisphere letter becomes a sign: "W8.5" plus one closing character ends as "-8.5,".
        // The latitude loses two leading characters, the longitude one.
        lon = (platform::Left(lon, 1) == "W" ? "-" : "") + platform::Mid(lon, 2);
        lat = (platform::Left(lat, 1) == "S" ? "-" : "") + platform::Mid(lat, 3);
        // back() on an empty text is undefined, hence the tests.
        if (!lon.empty()) lon.back() = ',';
        if (!lat.empty()) lat.back() = ',';
        const std::string hoehe = p.alt > draw::alt_none ? std::to_string(p.alt) : "-10000000";
        // The floating-point divisor keeps the time of day; whole-number division would leave just
        // the day.
        const platform::Date t = p.time / 86400.0 + app::zeit_basis;
        // Both forms fill two fields, date and time. In the digit form "nn" stands for minutes,
        // since "mm" would mean the month.
        const std::string wann = layout <= 2
                                     ? platform::short_date_text(t) + "," + platform::long_time_text(t)
                                     : platform::FormatDate(t, "yyyymmdd") + "," + platform::FormatDate(t, "hhnnss");
        job.daten += lat + lon + hoehe + "," + wann + "\r\n";
        // Tested after the row is added, so a stop leaves complete lines only.
        if (track_schreib_fortschritt(job, i)) break;
    }
    track_schreib_schluss(job);
}

} // namespace formats
