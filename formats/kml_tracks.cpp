#include "formats/kml_tracks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/xml.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/gpx.h"
#include "formats/gpx_tracks.h"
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
constexpr int txt_nicht_gelesen = 10000;       // "#" lines or tracks not read
constexpr int txt_eines_nicht_gelesen = 10241; // one of them
constexpr const char* flug_name = "PELMORO_flight_up";
// The white blank paddle icon of the pins and its list-view variant.
constexpr const char* icon_host = "http://maps.google.com";

std::string getrimmt_kml(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

void zeile(std::string& out, std::string_view t) {
    out += t;
    out += crlf;
}

// lon,lat,alt and a blank, without a line end; a point without altitude is lon,lat alone, so
// that no other program reads the none value as a depth.
void koordinate(std::string& out, const draw::trackp_rec& p) {
    grad_anhaengen(out, p.lon);
    out += ',';
    grad_anhaengen(out, p.lat);
    if (p.alt != draw::alt_none) {
        out += ',';
        out += std::to_string(p.alt);
    }
    out += ' ';
}

// The colour number a point is written with: the drawing's colour, 1 to 6; a point the last
// drawing left outside its area (colour 0) takes its colour class, and a point never drawn 1,
// so that the file does not depend on the view of the last drawing.
int16_t kml_farbe(const draw::trackp_rec& p) {
    if (p.colour >= 1 && p.colour <= 6) return p.colour;
    if (p.colour_class >= 1 && p.colour_class <= 6) return p.colour_class;
    return 1;
}

struct Schreiber {
    TrackSchreibJob& job;
    std::string& out;
    int16_t flug = 0;
    int zustand = -1;

    const draw::trackp_rec& tp(int32_t i) const { return draw::state().trackp[static_cast<size_t>(i)]; }

    void style(const draw::trackp_rec& p) {
        zeile(out, "        <Style><LineStyle><color>" + app::kml_color(kml_farbe(p)) +
                       "</color><width>2</width></LineStyle></Style>");
    }
    void oeffnen(const draw::trackp_rec& p, bool flug_linie) {
        if (flug != 2 || flug_linie) zeile(out, "    <Folder>");
        zeile(out, "      <Placemark>");
        if (flug_linie) zeile(out, std::string("        <name>") + flug_name + "</name>");
        else if (flug != 2) zeile(out, "        <name>" + (p.text.empty() ? std::string("down") : UTF8_encode(p.text)) + "</name>");
        style(p);
        zeile(out, "        <MultiGeometry>");
        zeile(out, flug_linie ? "          <LineString><altitudeMode>absolute</altitudeMode>" : "          <LineString>");
        zeile(out, "            <coordinates>");
    }
    void schliessen(bool flug_linie) {
        out += crlf;
        zeile(out, "            </coordinates>");
        zeile(out, "          </LineString>");
        zeile(out, "        </MultiGeometry>");
        zeile(out, "      </Placemark>");
        if (flug != 2 || flug_linie) zeile(out, "    </Folder>");
    }
    // The progress step of a pass; true after an abort (the pass ends).
    bool schritt(int32_t i) { return track_schreib_fortschritt(job, i); }

    void linien() {
        zustand = -1;
        for (int32_t i = job.erster; i <= job.letzter; ++i) {
            const draw::trackp_rec& p = tp(i);
            if (zustand > 0 && p.trk_start > 0) zustand = 0;
            if (zustand > 0 && i > 0 && kml_farbe(p) != kml_farbe(tp(i - 1))) {
                zustand = 0;
                koordinate(out, p); // the old piece ends where the new one begins
            }
            if (zustand == 0) schliessen(false);
            if (zustand <= 0) oeffnen(p, false);
            zustand = 2;
            koordinate(out, p);
            if (schritt(i)) break;
        }
    }

    void fluglinie() {
        zustand = 0;
        bool erster = true;
        for (int32_t i = job.erster; i <= job.letzter; ++i) {
            const draw::trackp_rec& p = tp(i);
            if (!erster) {
                if (zustand > 0 && p.trk_start > 0) zustand = 0;
                if (zustand > 0 && i > 0 && kml_farbe(p) != kml_farbe(tp(i - 1))) zustand = 0;
            }
            if (zustand == 0 && !erster) schliessen(true);
            if (zustand <= 0) {
                oeffnen(p, true);
                if (i > 0) koordinate(out, tp(i - 1)); // each piece starts at the point before
            }
            erster = false;
            zustand = 2;
            koordinate(out, p);
            if (schritt(i)) break;
        }
        if (!erster) schliessen(true);
    }

    void pin_style(const char* scale) {
        zeile(out, std::string("<Style id=\"G_flight\"><IconStyle><scale>") + scale + "</scale><Icon><href>" +
                       icon_host + "/mapfiles/kml/paddle/wht-blank.png</href></Icon>"
                       "<hotSpot x=\"32\" y=\"1\" xunits=\"pixels\" yunits=\"pixels\"/></IconStyle>"
                       "<LabelStyle><scale>0.5</scale></LabelStyle><ListStyle><ItemIcon><href>" +
                       icon_host + "/mapfiles/kml/paddle/wht-blank-lv.png</href></ItemIcon></ListStyle></Style>");
    }
    void marker(const draw::trackp_rec& p, const std::string* name) {
        pin_style(name ? "0.5" : "0.2");
        zeile(out, "      <Placemark>");
        if (name) zeile(out, "      <name>" + UTF8_encode(*name) + "</name>");
        zeile(out, "      <styleUrl>#G_flight</styleUrl>");
        zeile(out, "          <Point><extrude>1</extrude><altitudeMode>absolute</altitudeMode>");
        zeile(out, "            <coordinates>");
        koordinate(out, p);
        zeile(out, "            </coordinates>");
        zeile(out, "          </Point>");
        zeile(out, "      </Placemark>");
    }

    void marken() {
        zeile(out, "    <Folder>");
        int32_t vorige = -1;
        for (int32_t i = job.erster; i <= job.letzter; ++i) {
            const draw::trackp_rec& p = tp(i);
            if (p.mark_text.empty()) continue;
            if (vorige >= 0) {
                // Nine markers between two marks, in single-precision steps of a tenth.
                const float schritt = 0.1f * static_cast<float>(i - vorige);
                const float grenze = static_cast<float>(vorige) + 0.95f * static_cast<float>(i - vorige);
                for (float x = static_cast<float>(vorige) + schritt; x <= grenze; x += schritt)
                    marker(tp(static_cast<int32_t>(platform::round_half_even(x))), nullptr);
            }
            marker(p, &p.mark_text);
            vorige = i;
        }
        zeile(out, "    </Folder>");
        if (job.erster <= job.letzter) {
            const draw::trackp_rec& p = tp(job.erster);
            std::string lon, lat;
            grad_anhaengen(lon, p.lon);
            grad_anhaengen(lat, p.lat);
            zeile(out, "<LookAt> <longitude>" + lon + "</longitude>;<latitude>" + lat +
                           "</latitude><range>1000</range> <tilt>30</tilt> <heading>0</heading> </LookAt>");
        }
    }
};

// The position of the first line that, without blanks at its ends, is "</Document>".
size_t dokument_ende(const std::string& s) {
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find('\n', p);
        if (e == std::string::npos) e = s.size();
        if (platform::Trim(platform::Replace(s.substr(p, e - p), "\r", "")) == "</Document>") return p;
        p = e + 1;
    }
    return std::string::npos;
}

// How many elements named name the text opens.
int32_t elemente(std::string_view s, std::string_view name) {
    int32_t n = 0;
    for (size_t q = s.find('<'); q != std::string_view::npos; q = s.find('<', q + 1))
        if (app::xml_opens_element(s.substr(q), name)) ++n;
    return n;
}

// The namespace of a Track element whose points are not read: KML itself (KML 2.3 puts the
// tracks there; older versions under earth.google.com too) or Google's extension (gx:Track).
bool track_namensraum(std::string_view uri) {
    return uri.starts_with("http://www.opengis.net/kml/") || uri.starts_with("http://earth.google.com/kml/") ||
           uri.starts_with("http://www.google.com/kml/ext/");
}

// The tracks with times of a normalized document: every Track element of the KML namespace or
// of Google's extension, whatever prefix it carries, also under a default namespace; a
// MultiTrack counts by the tracks in it. A prefix that no element declares stands for what
// KML files mean by it: none for KML, "gx" for the extension.
int32_t zeit_tracks(std::string_view s) {
    struct Bindung {
        std::string praefix, uri;
        size_t tiefe; // the depth of the element that declares it
    };
    std::vector<Bindung> bindungen;
    const auto aufloesen = [&bindungen](std::string_view praefix) -> std::string_view {
        for (auto b = bindungen.rbegin(); b != bindungen.rend(); ++b)
            if (b->praefix == praefix) return b->uri;
        if (praefix.empty()) return "http://www.opengis.net/kml/";
        if (praefix == "gx") return "http://www.google.com/kml/ext/";
        return {};
    };
    int32_t n = 0;
    size_t tiefe = 0;
    for (size_t q = s.find('<'); q != std::string_view::npos; q = s.find('<', q + 1)) {
        const size_t ende = s.find('>', q);
        if (ende == std::string_view::npos) break;
        const std::string_view tag = s.substr(q + 1, ende - q - 1);
        if (tag.starts_with('/')) {
            if (tiefe > 0) --tiefe;
            while (!bindungen.empty() && bindungen.back().tiefe >= tiefe) bindungen.pop_back();
            continue;
        }
        const size_t name_ende = std::min(tag.find(' '), tag.size());
        const std::string_view name = tag.substr(0, name_ende);
        // Its declarations: xmlns="uri" and xmlns:p="uri", in the normal form's double quotes.
        for (size_t a = tag.find(" xmlns", name_ende); a != std::string_view::npos; a = tag.find(" xmlns", a + 1)) {
            const size_t gleich = tag.find("=\"", a);
            if (gleich == std::string_view::npos) break;
            const std::string_view schluessel = tag.substr(a + 6, gleich - a - 6);
            if (!schluessel.empty() && schluessel[0] != ':') continue;
            const size_t wert_ende = tag.find('"', gleich + 2);
            if (wert_ende == std::string_view::npos) break;
            bindungen.push_back({std::string(schluessel.empty() ? schluessel : schluessel.substr(1)),
                                 std::string(tag.substr(gleich + 2, wert_ende - gleich - 2)), tiefe});
        }
        const size_t doppelpunkt = name.find(':');
        const std::string_view lokal = doppelpunkt == std::string_view::npos ? name : name.substr(doppelpunkt + 1);
        const std::string_view praefix = doppelpunkt == std::string_view::npos ? std::string_view() : name.substr(0, doppelpunkt);
        if (lokal == "Track" && track_namensraum(aufloesen(praefix))) ++n;
        ++tiefe;
    }
    return n;
}

} // namespace

void kml_track_schreiben(TrackSchreibJob& job) {
    const app::AppState& a = app::state();
    std::string& out = job.daten;
    Schreiber w{job, out, a.selfil.Flug};
    if (job.buchst.find('A') != std::string::npos) {
        if (!platform::read_file(a.job_datei, out)) throw platform::Error(a.job_datei + ": File not found");
        const size_t ende = dokument_ende(out);
        if (ende == std::string::npos) throw platform::EndOfFile();
        out.resize(ende);
    } else {
        zeile(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        zeile(out, "<kml xmlns=\"http://earth.google.com/kml/2.0\">");
        zeile(out, "<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">");
        if (w.flug != 2) zeile(out, "  <name>Pelmoro</name>");
    }
    if (w.flug != 2) {
        zeile(out, "  <Folder>");
        zeile(out, "    <name>Tracks</name>");
    }
    app::op_anz(dateiart("kml"));
    platform::DoEvents();

    w.linien();
    if (w.zustand != -1) w.schliessen(false);
    if (w.flug == 1) {
        w.fluglinie();
        w.marken();
    }
    if (w.flug != 2) zeile(out, "  </Folder>");
    zeile(out, "</Document>");
    zeile(out, "</kml>");
    track_schreib_schluss(job);
}

TrackLeseEnde kml_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    std::string data;
    if (!platform::read_file(a.job_datei, data)) {
        track_datei_meldung(8600, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    // A file cut short lacks the end of its kml element: it is refused as a whole, so that the
    // tracks stay as they were.
    const std::string norm = app::xml_normalize(data);
    data.clear();
    const size_t kml = norm.find("<kml");
    if (kml == std::string::npos || norm.find("</kml>", kml) == std::string::npos) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    sanduhr(true);
    app::op_anz("");
    app::XmlText x(norm);
    job.laenge = static_cast<double>(x.size());
    const draw::DrawState& d = draw::state();
    bool gestoppt = false;
    // Lines and tracks the reading passes over: the lines of a placemark after its first,
    // and tracks with times (Track and gx:Track, also inside a MultiTrack).
    int32_t nicht_gelesen = zeit_tracks(norm);
    while (!gestoppt) {
        const size_t vorher = x.size();
        std::string pm = app::xml_get(x, "Placemark", true);
        if (x.size() == vorher) break; // no placemark left
        std::string name = getrimmt_kml(app::xml_text_decode(app::xml_get(pm, "name", false)));
        const std::string linie = app::xml_get(pm, "LineString", false);
        if (name != flug_name)
            nicht_gelesen += std::max(elemente(pm, "LineString") - 1, 0);
        if (linie.empty() || name == flug_name) {
            if (pm.find("<Point") != std::string::npos) job.wegpunkte = true;
        } else {
            std::string k = linie;
            std::string koord = app::xml_get(k, "coordinates", false);
            // One blank directly after a comma belongs to the coordinate.
            std::string c;
            c.reserve(koord.size());
            for (size_t i = 0; i < koord.size(); ++i) {
                c += koord[i];
                if (koord[i] == ',' && i + 1 < koord.size() && koord[i + 1] == ' ') ++i;
            }
            bool erster = true;
            size_t p = 0;
            while (p < c.size() && !gestoppt) {
                size_t e = c.find(' ', p);
                if (e == std::string::npos) e = c.size();
                const std::string stueck = c.substr(p, e - p);
                p = e + 1;
                if (stueck.empty()) continue;
                std::string rest = stueck;
                const std::string lon = app::get_token(rest, ",");
                const std::string lat = app::get_token(rest, ",");
                draw::trackp_rec& t = punkt_anhaengen(job);
                t.lon = semikreise(platform::Val(lon));
                t.lat = semikreise(platform::Val(lat));
                const double h = platform::round_half_even(platform::Val(rest));
                t.alt = platform::Trim(rest).empty() || h < -32768 || h > 32767 ? draw::alt_none
                                                                                 : static_cast<int16_t>(h);
                if (erster) {
                    t.text = name;
                    name.clear();
                }
                t.seg_start = erster ? -1 : 0;
                t.trk_start = erster ? 1 : 0;
                t.trk_no = d.track_max;
                t.scr_x = 0;
                erster = false;
                if (track_lese_fortschritt(job, job.laenge - static_cast<double>(x.size()))) gestoppt = true;
            }
        }
        if (!gestoppt && track_lese_fortschritt(job, job.laenge - static_cast<double>(x.size()))) gestoppt = true;
    }
    track_lese_schluss(job);
    if (nicht_gelesen > 0)
        platform::MsgBox(app::res_txt_anzahl(nicht_gelesen, txt_eines_nicht_gelesen, txt_nicht_gelesen),
                         platform::vbExclamation);
    return TrackLeseEnde::A;
}

} // namespace formats
