#include "formats/gpx_tracks.h"

#include <cstdio>
#include <string_view>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/xml.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/gpx.h"
#include "formats/jobs.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";
constexpr int32_t zeit_keine = 2147483647;

bool qname_zeichen(char c, bool erstes) {
    const bool buchstabe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return erstes ? buchstabe : buchstabe || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool name_tauglich(const std::string& n) {
    std::string lokal = n;
    if (n.rfind("gpxtpx:", 0) == 0) lokal = n.substr(7);
    if (lokal.empty()) return false;
    for (size_t i = 0; i < lokal.size(); ++i)
        if (!qname_zeichen(lokal[i], i == 0)) return false;
    return true;
}

// The content of the first element tag in a point's text (normalised markup), empty when
// there is none.
std::string_view kind(std::string_view s, std::string_view tag) {
    std::string auf = "<";
    auf += tag;
    auf += '>';
    const size_t a = s.find(auf);
    if (a == std::string_view::npos) return {};
    std::string zu = "</";
    zu += tag;
    zu += '>';
    const size_t b = s.find(zu, a + auf.size());
    if (b == std::string_view::npos) return {};
    return s.substr(a + auf.size(), b - a - auf.size());
}

// An attribute value of the start tag at the front of s: name="value".
std::string_view attribut(std::string_view s, std::string_view name) {
    const size_t ende = s.find('>');
    const std::string_view tag = s.substr(0, ende);
    size_t p = 0;
    while ((p = tag.find(name, p)) != std::string_view::npos) {
        const bool anfang = p == 0 || tag[p - 1] == ' ';
        const size_t q = p + name.size();
        if (anfang && q + 1 < tag.size() && tag[q] == '=' && tag[q + 1] == '"') {
            const size_t z = tag.find('"', q + 2);
            if (z == std::string_view::npos) return {};
            return tag.substr(q + 2, z - q - 2);
        }
        p = q;
    }
    return {};
}

std::string text_von(std::string_view roh) {
    return app::xml_text_decode(roh);
}

std::string getrimmt(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

struct Leser {
    TrackLeseJob& job;
    std::string puls;
    int16_t modus = 0;     // GPX_Tracks: 0 one track of trk segments, 1 each trk a track
    int zustand = 0;       // 0 the next point starts a track, 1 a segment, 2 inside a segment

    void punkt(std::string_view s, const std::string& trk_name) {
        draw::DrawState& d = draw::state();
        draw::trackp_rec& p = punkt_anhaengen(job);
        p.lat = semikreise(platform::Val(attribut(s, "lat")));
        p.lon = semikreise(platform::Val(attribut(s, "lon")));
        const std::string zeit = getrimmt(kind(s, "time"));
        p.time = zeit.empty() ? 0 : gpx_zeit_lesen(zeit);
        const std::string ele = getrimmt(kind(s, "ele"));
        const double h = platform::Val(ele);
        p.alt = ele.empty() || h < -32768 || h > 32767
                    ? draw::alt_none
                    : static_cast<int16_t>(platform::round_half_even(h));
        const std::string hr = getrimmt(kind(s, puls));
        const double f = platform::Val(hr);
        p.pulse = hr.empty() || f < 0 || f > 500 ? draw::pulse_none
                                                 : static_cast<int16_t>(platform::round_half_even(f));
        if (zustand == 0) p.text = trk_name;
        if (p.text.empty()) p.text = text_von(kind(s, "cmt"));
        if (p.text.empty()) p.text = text_von(kind(s, "desc"));
        p.seg_start = zustand <= 1 ? -1 : 0;
        p.trk_start = zustand == 0 ? 1 : 0;
        p.trk_no = d.track_max;
        p.scr_x = 0;
        zustand = 2;
    }

    void segment(std::string_view s, const std::string& trk_name) {
        if (zustand == 2) zustand = 1;
        // Every piece from one "<trkpt" to the next is a point when it holds its end.
        size_t a = s.find("<trkpt");
        while (a != std::string_view::npos) {
            const size_t b = s.find("<trkpt", a + 6);
            const std::string_view stueck = s.substr(a + 6, b == std::string_view::npos ? b : b - a - 6);
            if (stueck.find("</trkpt>") != std::string_view::npos) punkt(stueck, trk_name);
            a = b;
        }
    }

    void track(const std::string& inhalt) {
        if (modus == 1) zustand = 0;
        std::string name;
        bool name_da = false;
        app::XmlText x(inhalt);
        for (;;) {
            const std::string e = app::xml_get(x, "", false);
            const size_t tab = e.find('\t');
            if (tab == std::string::npos || tab == 0) break;
            const std::string_view n(e.data(), tab);
            if (n == "name" && !name_da) {
                name_da = true;
                name = getrimmt(text_von(std::string_view(e).substr(tab + 1)));
            } else if (n == "trkseg") {
                segment(std::string_view(e).substr(tab + 1), name);
            }
        }
    }
};

void zeile(std::string& out, const char* einzug, std::string_view text) {
    out += einzug;
    out += text;
    out += crlf;
}

std::string grad(int32_t semi) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", static_cast<double>(semi) * (180.0 / 2147483648.0));
    if (std::string_view(b) == "-0.000000") return "0.000000";
    return b;
}

std::string kopf() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
}

std::string gpx_start(const std::string& namensraeume) {
    return "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\""
           " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\""
           " creator=\"Pelmoro 301\" version=\"1.1\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
           " http://www.topografix.com/GPX/1/1/gpx.xsd\"" +
           namensraeume + ">";
}

// The position of the first line that, without blanks at its ends, is "</gpx>".
size_t gpx_ende_zeile(const std::string& s) {
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find('\n', p);
        if (e == std::string::npos) e = s.size();
        const std::string l = getrimmt(std::string_view(s).substr(p, e - p));
        if (l == "</gpx>") return p;
        p = e + 1;
    }
    return std::string::npos;
}

void punkt_schreiben(std::string& out, const draw::trackp_rec& p, const std::string& puls) {
    out += "      <trkpt lat=\"";
    out += grad(p.lat);
    out += "\" lon=\"";
    out += grad(p.lon);
    out += "\">";
    out += crlf;
    if (p.alt != draw::alt_none) zeile(out, "        ", "<ele>" + std::to_string(p.alt) + "</ele>");
    // 2147483647 stands for no time as 0 does.
    if (p.time != 0 && p.time != zeit_keine)
        zeile(out, "        ", "<time>" + gpx_zeit_text(p.time) + "Z</time>");
    if (!p.text.empty()) {
        const std::string t = UTF8_encode(p.text);
        zeile(out, "        ", "<cmt>" + t + "</cmt>");
        zeile(out, "        ", "<desc>" + t + "</desc>");
    }
    if (p.pulse != draw::pulse_none) {
        zeile(out, "        ", "<extensions>");
        zeile(out, "          ", "<gpxtpx:TrackPointExtension>");
        zeile(out, "            ", "<" + puls + ">" + std::to_string(p.pulse) + "</" + puls + ">");
        zeile(out, "          ", "</gpxtpx:TrackPointExtension>");
        zeile(out, "        ", "</extensions>");
    }
    zeile(out, "      ", "</trkpt>");
}

} // namespace

std::string gpx_puls_name() {
    const std::string n = platform::Trim(app::ini_read("Main", "gpx_puls"));
    return name_tauglich(n) ? n : "gpxtpx:hr";
}

TrackLeseEnde gpx_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    std::string data;
    if (!platform::read_file(a.job_datei, data)) {
        track_datei_meldung(8600, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    sanduhr(true);
    Leser l{job, gpx_puls_name(), a.selfil.GPX_Tracks == 1 ? int16_t{1} : int16_t{0}, 0};

    // A file cut short lacks the end of its gpx element: it is refused as a whole, so that
    // the tracks stay as they were.
    std::string inhalt;
    {
        app::XmlText ganz(app::xml_normalize(data));
        data.clear();
        data.shrink_to_fit();
        const std::string_view r = ganz.rest();
        const size_t anfang = r.find("<gpx");
        if (anfang != std::string::npos && r.find("</gpx>", anfang) != std::string::npos)
            inhalt = app::xml_get(ganz, "gpx", false);
    }
    if (inhalt.empty()) {
        sanduhr(false);
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    app::op_anz("");
    app::XmlText x(std::move(inhalt));
    job.laenge = static_cast<double>(x.size());
    for (;;) {
        const std::string e = app::xml_get(x, "", false);
        const size_t tab = e.find('\t');
        if (tab == std::string::npos || tab == 0) break;
        const std::string_view name(e.data(), tab);
        if (name == "trk") {
            l.track(e.substr(tab + 1));
        } else if (name == "wpt") {
            job.wegpunkte = true;
            if (a.track_datei_offen.empty() || a.track_datei_offen.back() == '|')
                a.wayp_datei_offen = a.job_datei;
        }
        if (lese_schritt(job.laenge - static_cast<double>(x.size()), job.laenge,
                         [&job] { return app::res_txt(2410, zahl(job.punkte)); }))
            break;
    }
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void gpx_track_schreiben(TrackSchreibJob& job) {
    const app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    const std::string puls = gpx_puls_name();
    const bool je_trk_ein_track = a.selfil.GPX_Tracks == 1;
    std::string& out = job.daten;
    if (job.buchst.find('A') != std::string::npos) {
        // The new tracks replace the old file's "</gpx>" line and what follows it.
        if (!platform::read_file(a.job_datei, out)) throw platform::Error(a.job_datei + ": File not found");
        const size_t ende = gpx_ende_zeile(out);
        if (ende == std::string::npos) throw platform::EndOfFile();
        out.resize(ende);
    } else {
        // A file written anew keeps the waypoints and routes it held: they are the list's.
        const GpxAltes alt = gpx_altes(a.job_datei, gpx_start(""), {"wpt", "rte"});
        zeile(out, "", kopf());
        zeile(out, "", gpx_start(alt.namensraeume));
        out += crlf;
        out += alt.elemente;
    }
    app::op_anz("GPX file");
    platform::DoEvents();

    int zustand = -1;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (zustand > 0 && p.trk_start > 0) zustand = 0;
        if (zustand > 1 && p.seg_start != 0) zustand = 1;
        if (zustand == 0 || zustand == 1) zeile(out, "    ", "</trkseg>");
        const bool neuer_trk = zustand == 0 || (zustand == 1 && !je_trk_ein_track);
        if (neuer_trk) zeile(out, "  ", "</trk>");
        if (zustand == -1 || neuer_trk) {
            zeile(out, "  ", "<trk>");
            if (!p.text.empty()) zeile(out, "    ", "<name>" + UTF8_encode(p.text) + "</name>");
        }
        if (zustand <= 1) zeile(out, "    ", "<trkseg>");
        zustand = 2;
        punkt_schreiben(out, p, puls);
        if (track_schreib_fortschritt(job, i)) break;
    }
    // An empty range writes a file without tracks, still well-formed.
    if (zustand != -1) {
        zeile(out, "    ", "</trkseg>");
        zeile(out, "  ", "</trk>");
    }
    zeile(out, "", "</gpx>");
    track_schreib_schluss(job);
}

} // namespace formats
