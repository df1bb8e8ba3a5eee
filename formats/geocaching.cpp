/*
 * Reads waypoints by searching each line for three marks: the start of a waypoint, its name
 * element and its coordinates. The inner loop handles whichever mark comes next and moves p behind
 * what it has used, while drinnen and job.wp carry a started waypoint over to the following lines.
 * The coordinates complete a waypoint and hand it on, so a name has to come before them to be part
 * of it. Positions are plain decimal degrees and go through semikreise, not through the parser for
 * position texts.
 */
#include "formats/geocaching.h"

#include <cmath>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "app/xml.h"
#include "formats/fields.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

// The text between the first and the second double quote from position von of s; npos in
// ende when there is no such pair.
std::string in_anfuehrung(const std::string& s, size_t von, size_t& ende) {
    const size_t a = s.find('"', von);
    const size_t b = a == std::string::npos ? a : s.find('"', a + 1);
    if (b == std::string::npos) {
        ende = std::string::npos;
        return std::string();
    }
    // Points behind the closing quote, so the caller can go on searching from there.
    ende = b + 1;
    return s.substr(a + 1, b - a - 1);
}

// Texts of other programs come in UTF-8; a CDATA section holds no references.
std::string cdata_text(const std::string& s) {
    std::string t;
    // Each & is escaped first, so that decoding gives it back unchanged: "&lt;" becomes "&amp;lt;"
    // and then "&lt;" again instead of "<".
    for (char c : s) t += c == '&' ? std::string("&amp;") : std::string(1, c);
    return app::xml_text_decode(t);
}

} // namespace

LeseEnde geocaching_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    std::string text = datei_text(datei);
    lese_beginn(job);
    job.total = static_cast<double>(text.size());
    app::op_anz("");
    // Taken once before the loop, so all waypoints of one file carry the same time.
    const int32_t jetzt =
        static_cast<int32_t>(platform::round_half_even((platform::NowLocal() - app::zeit_basis) * 86400)) + 1;

    Zeilen zeilen(text);
    std::string zeile;
    bool drinnen = false;
    model::wayp_io_rec& w = job.wp;
    bool ende = false;
    while (!ende && zeilen.naechste(zeile)) {
        // The marks of a line in the order they stand, so that elements on one line read too.
        size_t p = 0;
        while (p < zeile.size()) {
            const size_t pw = zeile.find("<waypoint>", p);
            const size_t pn = drinnen ? zeile.find("<name", p) : std::string::npos;
            const size_t pc = drinnen ? zeile.find("<coord", p) : std::string::npos;
            // npos is the largest size_t, so a mark that was not found loses against any that was;
            // the minimum is npos only when none is left.
            const size_t erste = std::min({pw, pn, pc});
            if (erste == std::string::npos) break;
            if (erste == pw) {
                drinnen = true;
                w = model::wayp_io_rec{};
                p = pw + 10;
            } else if (erste == pn) {
                size_t e = 0;
                w.name = platform::Trim(app::xml_text_decode(in_anfuehrung(zeile, pn, e)));
                const size_t zu = zeile.find("</name>", pn);
                const size_t cd = zeile.find("CDATA[", pn);
                // The CDATA section counts only if it begins before this element's end; otherwise
                // it belongs to a later element on the same line.
                if (cd != std::string::npos && (zu == std::string::npos || cd < zu)) {
                    const size_t a = cd + 6;
                    // The text ends at the first square bracket of either kind, or at the line's
                    // end if there is none.
                    const size_t b = zeile.find_first_of("[]", a);
                    w.comment = cdata_text(zeile.substr(a, b == std::string::npos ? std::string::npos : b - a));
                    p = b == std::string::npos ? zeile.size() : b;
                } else {
                    // A description without a CDATA section is the element's text.
                    const size_t a = zeile.find('>', pn);
                    // Without a ">" before "</name>" the opening tag is not closed on this line,
                    // and the comment stays empty.
                    w.comment = a == std::string::npos || (zu != std::string::npos && a > zu)
                                    ? std::string()
                                    : platform::Trim(app::xml_text_decode(
                                          zeile.substr(a + 1, zu == std::string::npos ? std::string::npos : zu - a - 1)));
                    p = zu == std::string::npos ? zeile.size() : zu;
                }
                // The description stands in for a missing identifier, cut to the name length of
                // the device; a negative length counts as 0.
                if (w.name.empty()) w.name = w.comment.substr(0, static_cast<size_t>(std::max<int16_t>(app::state().gps_name_len, 0)));
            } else {
                const size_t la = zeile.find("lat", pc);
                const size_t lo = zeile.find("lon", pc);
                size_t e1 = std::string::npos, e2 = std::string::npos;
                const std::string lat = la == std::string::npos ? std::string() : in_anfuehrung(zeile, la, e1);
                const std::string lon = lo == std::string::npos ? std::string() : in_anfuehrung(zeile, lo, e2);
                // A missing attribute and a missing pair of quotes both leave npos. Reading then
                // stops, but waypoints already handed over stay and the closing steps below still
                // run.
                if (e1 == std::string::npos || e2 == std::string::npos) {
                    platform::MsgBox(datei + "\r\n" + app::res_txt(2430), platform::vbCritical);
                    ende = true;
                    break;
                }
                // Further name or coordinate marks are ignored until the next "<waypoint>".
                drinnen = false;
                w.lat = semikreise(platform::Val(lat));
                w.lon = semikreise(platform::Val(lon));
                w.time = jetzt;
                w.prox = 0;
                w.mode_symbol = 0;
                w.alt = model::alt_none;
                // With four waypoints counted so far, a nameless one becomes "#5".
                if (platform::Trim(w.name).empty()) w.name = "#" + std::to_string(job.wp_anz + 1);
                wp_uebergeben(job, job.import_modus, false);
                // The two attributes may stand in either order, so the search goes on behind the
                // later one.
                p = std::max(e1, e2);
            }
        }
        if (!ende && lese_fortschritt(job, static_cast<double>(zeilen.pos()))) break;
    }

    lese_abschluss(job, 2);
    geo::state().posform = job.posform_alt;
    geo::state().datum = job.datum_alt;
    return LeseEnde::geschlossen;
}

} // namespace formats
