#include "formats/gpx.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "app/times.h"
#include "app/xml.h"
#include "formats/fields.h"
#include "formats/gpx_stream.h"
#include "formats/route_append.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/wayp_index.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";

int32_t in_long(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

int16_t in_int(double v, int16_t lo) {
    if (!(v > lo)) return lo;
    if (v > 32767) return 32767;
    return static_cast<int16_t>(v);
}


// --- Writing ---

std::string kopf() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\""
           " xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\""
           " xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\""
           " creator=\"Pelmoro\" version=\"1.1\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
           " http://www.topografix.com/GPX/1/1/gpx.xsd"
           " http://www.garmin.com/xmlschemas/GpxExtensions/v3"
           " http://www.garmin.com/xmlschemas/GpxExtensionsv3.xsd"
           " http://www.garmin.com/xmlschemas/TrackPointExtension/v2"
           " http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd\">";
}

void zeile(std::string& out, int einzug, const std::string& text) {
    out.append(static_cast<size_t>(einzug), ' ');
    out += text;
    out += crlf;
}

void element(std::string& out, int einzug, const char* tag, const std::string& wert) {
    out.append(static_cast<size_t>(einzug), ' ');
    out += '<';
    out += tag;
    out += '>';
    out += wert;
    out += "</";
    out += tag;
    out += '>';
    out += crlf;
}

// The rows a waypoint and a route point share: position, altitude, time, name, the two
// comment rows and the symbol.
// The comment rows stand when the stored comment is not empty, even when the text written
// for it is.
void punkt(std::string& out, const char* tag, int einzug, const model::wayp_rec& p,
           const std::string& kommentar) {
    zeile(out, einzug, std::string("<") + tag + " lat=\"" + grad_text(p.lat) + "\" lon=\"" +
                           grad_text(p.lon) + "\">");
    const int e = einzug + 2;
    if (p.alt != model::alt_none) element(out, e, "ele", std::to_string(p.alt));
    if (p.time != 0) element(out, e, "time", gpx_zeit_text(p.time) + "Z");
    element(out, e, "name", UTF8_encode(p.name));
    if (!p.comment.empty()) {
        const std::string k = UTF8_encode(kommentar);
        element(out, e, "cmt", k);
        element(out, e, "desc", k);
    }
    // A symbol the table does not know ("?", or a code without a name) is left out rather
    // than written as a name no program knows.
    const std::string sym = app::symb_ext(p.symbol, 13).text;
    if (!sym.empty() && sym != "?") element(out, e, "sym", UTF8_encode(sym));
}

void wegpunkt_schreiben(std::string& out, const model::wayp_rec& p) {
    const std::string& c = p.comment;
    const size_t klammer = c.find(']');
    const std::string text = klammer == std::string::npos ? c : c.substr(klammer + 1);
    // A category stands in "[...]" at the front; the first character is skipped whatever it is.
    std::string kategorie;
    const bool hat_kategorie = klammer != std::string::npos && klammer >= 3;
    if (hat_kategorie) kategorie = c.substr(1, klammer - 1);

    punkt(out, "wpt", 2, p, text);
    if (p.prox > 0 || hat_kategorie) {
        zeile(out, 4, "<extensions>");
        zeile(out, 6, "<gpxx:WaypointExtension>");
        if (p.prox > 0) {
            element(out, 8, "gpxx:Proximity", platform::Format(p.prox * 100.0, "0.000", '.'));
        } else {
            zeile(out, 8, "<gpxx:Categories>");
            element(out, 10, "gpxx:Category", UTF8_encode(kategorie));
            zeile(out, 8, "</gpxx:Categories>");
            zeile(out, 8, "<gpxx:Address>");
            element(out, 10, "gpxx:StreetAddress", UTF8_encode(text));
            zeile(out, 8, "</gpxx:Address>");
        }
        zeile(out, 6, "</gpxx:WaypointExtension>");
        zeile(out, 4, "</extensions>");
    }
    zeile(out, 2, "</wpt>");
    out += crlf;
}

// The position of the line from which an appended file is rewritten: the first line that,
// without blanks at its ends, is "</gpx>", "<trk>" or "<rte>"; npos when there is none.
size_t anhang_stelle(const std::string& s) {
    size_t p = 0;
    while (p < s.size()) {
        size_t e = s.find_first_of("\r\n", p);
        if (e == std::string::npos) e = s.size();
        size_t a = p, b = e;
        while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
        while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
        const std::string_view l(s.data() + a, b - a);
        if (l == "</gpx>" || l == "<trk>" || l == "<rte>") return p;
        if (e < s.size() && s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ++e;
        p = e + 1;
    }
    return std::string::npos;
}

bool tag_name_endet(const std::string& s, size_t at) {
    return at < s.size() && (s[at] == '>' || s[at] == ' ' || s[at] == '\t' || s[at] == '\r' ||
                             s[at] == '\n' || s[at] == '/');
}

// --- Reading ---

// The symbol question of a read: asked once, for waypoints of a symbol list that came back
// with other symbol names.
struct SymbolFrage {
    int gefragt = 0; // 0 not yet, 1 Yes, 2 No
};

// A symbol name from a file becomes an alias only when it fits a line of the symbol file.
bool alias_tauglich(const std::string& s) {
    if (s.empty() || s.size() > 60) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 32 || c == '\\') return false;
    return true;
}

bool nur_ziffern(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of attribute name in the attribute text of a tag, as xml_get(attribute, name,
// false) gives it: the text after the first 'name="' up to the next blank.
std::string attribut_wert(std::string_view attribute, std::string_view name, bool blank_vor_gleich) {
    if (blank_vor_gleich) {
        // Blanks before '="' are dropped first: the general path.
        std::string a(attribute);
        return app::xml_get(a, name, false);
    }
    // The first place of name followed by '="'.
    size_t p = attribute.find(name);
    while (p != std::string_view::npos && attribute.substr(p + name.size(), 2) != "=\"") p = attribute.find(name, p + 1);
    if (p == std::string_view::npos) return {};
    std::string_view w = attribute.substr(p + name.size() + 2);
    const size_t a = w.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    w.remove_prefix(a);
    return std::string(w.substr(0, w.find(' ')));
}

// The child elements of a waypoint or route point: the first content of each child name,
// taken from the element's own children only, so that an extension element of the same name
// never stands in for the point's own field. The attributes of the opening tag come first.
// Views into the point's text, which outlives this.
struct Kinder {
    std::string_view attribute;
    // Child names and contents in file order, the first few in place, the rest (seldom) in
    // a vector; a point has few children, so a plain search is quicker than a hash table.
    using Kind = std::pair<std::string_view, std::string_view>;
    std::array<Kind, 12> erste;
    size_t anzahl = 0;
    std::vector<Kind> weitere;

    bool blank_vor_gleich = false; // the attributes hold " ="

    explicit Kinder(std::string_view inhalt) {
        attribute = inhalt.substr(0, inhalt.find('<'));
        blank_vor_gleich = attribute.find(" =") != std::string_view::npos;
        std::string_view rest(inhalt);
        size_t pos = 0;
        std::string_view name, text;
        while (app::xml_next_element(rest, pos, name, text)) {
            if (finden(name)) continue; // the first child of a name counts
            if (anzahl < erste.size()) erste[anzahl++] = Kind(name, text);
            else weitere.emplace_back(name, text);
        }
    }

    const std::string_view* finden(std::string_view tag) const {
        for (size_t i = 0; i < anzahl; ++i)
            if (erste[i].first == tag) return &erste[i].second;
        for (const auto& [name, inhalt] : weitere)
            if (name == tag) return &inhalt;
        return nullptr;
    }
    // The raw content of a child, empty when there is none.
    std::string_view roh(const char* tag) const {
        const std::string_view* k = finden(tag);
        return k ? *k : std::string_view();
    }
    bool hat(const char* tag) const { return finden(tag) != nullptr; }
    // A child's text, decoded; white space around element text means nothing in GPX.
    std::string text(const char* tag) const { return app::xml_text_decode(roh(tag)); }
    std::string getrimmt(const char* tag) const { return trim_ws(text(tag)); }
    std::string attribut(const char* name) const { return trim_ws(attribut_wert(attribute, name, blank_vor_gleich)); }

    static std::string_view trim_view(std::string_view s) {
        const char* ws = " \t\r\n";
        const size_t a = s.find_first_not_of(ws);
        if (a == std::string_view::npos) return {};
        return s.substr(a, s.find_last_not_of(ws) - a + 1);
    }
    static std::string trim_ws(std::string_view s) { return std::string(trim_view(s)); }
};

// The fields a waypoint and a route point share.
struct Punkt {
    double lat = 0, lon = 0;
    std::string name, kommentar;
};

Punkt punkt_lesen(const Kinder& k, int32_t anz) {
    Punkt p;
    p.lat = platform::Val(k.attribut("lat"));
    p.lon = platform::Val(k.attribut("lon"));
    p.name = k.getrimmt("name");
    if (p.name.empty()) p.name = "#" + std::to_string(anz);
    p.kommentar = k.text("cmt");
    if (p.kommentar.empty()) p.kommentar = k.text("desc");
    return p;
}

// Time, altitude and symbol into the record; returns the symbol text of the file.
std::string rest_lesen(const Kinder& k, model::wayp_io_rec& w, int32_t jetzt) {
    const std::string zeit = Kinder::trim_ws(k.roh("time"));
    w.time = !k.hat("time") ? jetzt : gpx_zeit_lesen(zeit);
    const std::string_view ele = Kinder::trim_view(k.roh("ele"));
    // An altitude that does not fit the record's 16 bits counts as none.
    const double hoehe = ele.empty() ? model::alt_none : platform::round_half_even(platform::Val(ele));
    w.alt = hoehe > -32768 && hoehe < 32767 ? static_cast<int16_t>(hoehe) : model::alt_none;
    const std::string sym = k.getrimmt("sym");
    w.mode_symbol = static_cast<int16_t>(sym.empty() ? 0 : app::symb_ext(-13, sym).num);
    return sym;
}

// The key a read point got in the list, by the name and comment it was read with and its
// place: a later route point with that name and place is the same waypoint, whatever name
// the import gave it.
struct GelesenerPunkt {
    int32_t lat, lon;
    std::string key;
};

std::string text_von(std::string& inhalt, const char* tag) {
    return app::xml_text_decode(app::xml_get(inhalt, tag, false));
}

struct Leser {
    LeseJob& job;
    int32_t jetzt = 0;
    SymbolFrage frage;

    void uebergeben() { wp_uebergeben(job, job.import_modus, true); }

    // Read name and comment (as a key, upper case) to the points of this read; kept only
    // when the file has routes to read.
    std::unordered_map<std::string, std::vector<GelesenerPunkt>> gelesen;
    bool mit_routen = true;

    static std::string lese_key(const Punkt& p) { return platform::UCase(model::wayp_key(p.name, p.kommentar)); }

    void merken(const Punkt& p, const model::wayp_io_rec& w) {
        if (!mit_routen) return;
        gelesen[lese_key(p)].push_back({w.lat, w.lon, model::wayp_key(w.name, w.comment)});
    }

    const std::string* schon_gelesen(const Punkt& p, int32_t lat, int32_t lon) const {
        const auto it = gelesen.find(lese_key(p));
        if (it == gelesen.end()) return nullptr;
        for (const GelesenerPunkt& g : it->second)
            if (g.lat == lat && g.lon == lon) return &g.key;
        return nullptr;
    }

    void wegpunkt(std::string_view inhalt) {
        Kinder k(inhalt);
        Punkt p = punkt_lesen(k, job.wp_anz);
        model::wayp_io_rec& w = job.wp;
        w = model::wayp_io_rec{};
        w.lat = semikreise(p.lat);
        w.lon = semikreise(p.lon);
        // The point's own name and comment are needed again only for the routes.
        if (mit_routen) {
            w.name = p.name;
            w.comment = p.kommentar;
        } else {
            w.name = std::move(p.name);
            w.comment = std::move(p.kommentar);
        }
        const std::string sym = rest_lesen(k, w, jetzt);
        if (k.hat("extensions")) {
            std::string ext(k.roh("extensions"));
            std::string we = app::xml_get(ext, "gpxx:WaypointExtension", false);
            std::string prox = app::xml_get(we, "gpxx:Proximity", false);
            if (!prox.empty())
                w.prox = in_int(platform::round_half_even(platform::Val(Kinder::trim_ws(prox)) / 100), -32768);
            if (we.find("<gpxx:Categories>") != std::string::npos) {
                std::string cats = app::xml_get(we, "gpxx:Categories", false);
                w.comment = "[" + text_von(cats, "gpxx:Category") + "]" + w.comment;
            }
        }
        symbolliste_pruefen(p, w, sym);
        uebergeben();
        merken(p, w);
    }

    // A waypoint of the symbol-list command that came back with another symbol name.
    void symbolliste_pruefen(const Punkt& p, const model::wayp_io_rec& w, const std::string& sym) {
        if (platform::round_half_even(p.lat) != 85 || w.alt != model::alt_none) return;
        if (w.name.size() < 4 || w.name.compare(0, 3, "SYM") != 0) return;
        const std::string nummer = w.name.substr(3);
        if (!nur_ziffern(nummer)) return;
        const double x = p.lon * 60;
        if (!(x >= 0 && x <= 255)) return;
        const int32_t c = static_cast<int32_t>(platform::round_half_even(x));
        if (app::symb_ext(c, 3).num != platform::Val(nummer)) return;
        if (app::symb_ext(c, 13).text == sym) return;
        if (frage.gefragt == 0)
            frage.gefragt = platform::MsgBox(app::res_txt(474), platform::vbYesNo | platform::vbQuestion) ==
                                    platform::vbYes
                                ? 1
                                : 2;
        if (frage.gefragt == 1 && alias_tauglich(sym)) app::symb_ext(c + 100000, sym);
    }

    void route(std::string& inhalt) {
        model::route_rec& r = job.rt;
        r.keys.clear();
        bool hat_name = false;
        app::XmlText x(std::move(inhalt));
        for (;;) {
            const std::string e = app::xml_get(x, "", false);
            const size_t tab = e.find('\t');
            if (tab == std::string::npos || tab == 0) break;
            std::string kind = e.substr(tab + 1);
            const std::string_view name(e.data(), tab);
            if (name == "name") {
                std::string n = Kinder::trim_ws(app::xml_text_decode(kind));
                n.resize(16, ' ');
                r.name = n;
                hat_name = true;
            } else if (name == "rtept") {
                routenpunkt(kind, r);
            }
        }
        // Each route has its own name; one without a name child is called "_".
        if (!hat_name) r.name = std::string("_").append(15, ' ');
        r.color = 0;
        rt_uebergeben(job, false);
    }

    // A route point's key is the key its own waypoint has in the list: a waypoint of this
    // read with the same name and place, else one of the list at that place, else the point
    // itself, imported as a waypoint. The keys are final, so the renames of the read are not
    // applied to them again.
    void routenpunkt(std::string_view inhalt, model::route_rec& r) {
        Kinder k(inhalt);
        const Punkt p = punkt_lesen(k, job.wp_anz);
        const int32_t lat = semikreise(p.lat), lon = semikreise(p.lon);
        if (const std::string* key = schon_gelesen(p, lat, lon)) {
            r.keys += *key + "$";
            return;
        }
        const model::ModelState& m = model::state();
        // The list's key index while the import batch keeps it; the same first match as a
        // search from the top of the list.
        const int32_t j = model::import_tables_active()
                              ? model::wayp_index().first_key(p.name, p.kommentar, -1, m.wayp_max)
                              : model::wayp_suchen(p.name, p.kommentar);
        if (j >= 0 && m.wayp[static_cast<size_t>(j)].lat == lat && m.wayp[static_cast<size_t>(j)].lon == lon) {
            r.keys += model::wayp_key(j) + "$";
            return;
        }
        model::wayp_io_rec& w = job.wp;
        w = model::wayp_io_rec{};
        w.lat = lat;
        w.lon = lon;
        w.name = p.name;
        w.comment = p.kommentar;
        rest_lesen(k, w, jetzt);
        uebergeben();
        merken(p, w);
        r.keys += model::wayp_key(w.name, w.comment) + "$";
    }
};

} // namespace

GpxAltes gpx_altes(const std::string& datei, const std::string& eigener_kopf,
                   const std::vector<std::string>& namen) {
    GpxAltes a;
    std::string s;
    if (!platform::file_exists(datei) || !platform::read_file(datei, s)) return a;
    const size_t gpx = s.find("<gpx");
    if (gpx == std::string::npos) return a;
    const size_t kopf_ende = s.find('>', gpx);
    if (kopf_ende == std::string::npos) return a;
    for (size_t p = s.find("xmlns:", gpx); p != std::string::npos && p < kopf_ende;
         p = s.find("xmlns:", p + 6)) {
        const size_t gleich = s.find('=', p);
        if (gleich == std::string::npos || gleich > kopf_ende) break;
        const std::string praefix = s.substr(p, gleich - p);
        const char q = gleich + 1 < s.size() ? s[gleich + 1] : '"';
        const size_t ende = s.find(q, gleich + 2);
        if ((q != '"' && q != '\'') || ende == std::string::npos || ende > kopf_ende) break;
        if (eigener_kopf.find(" " + praefix + "=") == std::string::npos)
            a.namensraeume += " " + s.substr(p, ende + 1 - p);
    }
    for (const std::string& name : namen) {
        const std::string auf = "<" + name, zu = "</" + name + ">";
        for (size_t p = s.find(auf, kopf_ende); p != std::string::npos; p = s.find(auf, p + auf.size())) {
            if (!tag_name_endet(s, p + auf.size())) continue;
            const size_t gt = s.find('>', p);
            if (gt == std::string::npos) break;
            // An empty element "<wpt .../>" ends with its start tag.
            const size_t ende = s[gt - 1] == '/' ? gt + 1 : s.find(zu, p);
            if (ende == std::string::npos) break;
            const size_t bis = s[gt - 1] == '/' ? ende : ende + zu.size();
            a.elemente += "  " + s.substr(p, bis - p) + crlf;
            p = bis - auf.size();
        }
    }
    return a;
}

std::string UTF8_encode(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '<') {
            out += "&lt;";
        } else if (ch == '>') {
            out += "&gt;";
        } else if (ch == '&') {
            out += "&amp;";
        } else if (b < 32 && ch != '\t' && ch != '\n' && ch != '\r') {
            // No XML document can carry these control characters.
        } else if (b >= 128) {
            // By the code page, so that the euro sign and the other characters of 0x80-0x9F
            // reach other programs as themselves.
            out += platform::utf8_from_cp1252(std::string_view(&ch, 1));
        } else {
            out += ch;
        }
    }
    return out;
}

std::string gpx_zeit_text(int32_t t) {
    int64_t tage = t / 86400, sek = t % 86400;
    if (sek < 0) {
        sek += 86400;
        --tage;
    }
    // A whole day number in the platform's date type: the calendar comes from there.
    const platform::Date tag = app::zeit_basis + static_cast<double>(tage);
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02lld:%02lld:%02lld", platform::Year(tag),
                  platform::Month(tag), platform::Day(tag), static_cast<long long>(sek / 3600),
                  static_cast<long long>(sek / 60 % 60), static_cast<long long>(sek % 60));
    return b;
}

int32_t gpx_zeit_lesen(const std::string& s) {
    auto feld = [&s](size_t von, size_t n) {
        if (von >= s.size()) return 0.0;
        const std::string_view t = std::string_view(s).substr(von, n);
        // Digits alone, the usual field, are their number.
        int ziffern = 0;
        for (char c : t) {
            if (c < '0' || c > '9') {
                ziffern = -1;
                break;
            }
            ziffern = ziffern * 10 + (c - '0');
        }
        if (ziffern >= 0) return static_cast<double>(ziffern);
        const double v = platform::Val(t);
        return std::fabs(v) < 1e6 ? v : 0.0;
    };
    const auto zahl = [](double v) { return static_cast<int>(platform::round_half_even(v)); };
    const double tage = platform::DateSerial(zahl(feld(0, 4)), zahl(feld(5, 2)), zahl(feld(8, 2))) - app::zeit_basis;
    double t = tage * 86400 + feld(11, 2) * 3600 + feld(14, 2) * 60 + feld(17, 2);
    // After the seconds: fractions, then "Z" or the offset from UTC.
    size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i + 2 < s.size() && (s[i] == '+' || s[i] == '-') && nur_ziffern(s.substr(i + 1, 2))) {
        const double richtung = s[i] == '+' ? 1 : -1;
        size_t k = i + 3;
        if (k < s.size() && s[k] == ':') ++k;
        const double minuten = k + 1 < s.size() && nur_ziffern(s.substr(k, 2)) ? feld(k, 2) : 0;
        t -= richtung * (feld(i + 1, 2) * 3600 + minuten * 60);
    }
    // A time the record's seconds cannot hold is no time, not the nearest one it can.
    t = platform::round_half_even(t);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
    return static_cast<int32_t>(t);
}

LeseEnde gpx_lesen(LeseJob& job) {
    app::AppState& a = app::state();
    const std::string datei = a.job_datei;
    // The file is read in pieces: the whole of it is looked through first, and a file cut
    // short, which lacks the end of its gpx element, is refused as a whole, so that the list
    // stays as it was.
    GpxStrom strom;
    if (!strom.oeffnen(datei)) throw platform::Error(datei + ": File not found");
    lese_beginn(job);
    if (!strom.pruefen()) {
        platform::MsgBox(app::res_txt(2430) + crlf + datei, platform::vbCritical);
        return LeseEnde::frueh;
    }
    app::op_anz("");

    Leser l{job, 0, {}};
    l.jetzt = in_long(platform::round_half_even((platform::NowLocal() - app::zeit_basis) * 86400) + 1);
    const bool w = buchst_hat(job.buchst, "W"), rt = buchst_hat(job.buchst, "R");
    job.total = strom.groesse();
    l.mit_routen = rt && strom.hat_routen();
    // Room for the file's waypoints at once; a count no list can reach is left to growth.
    if (w && strom.wpt_tags() > 1 && strom.wpt_tags() < 20000000) model::import_expect(strom.wpt_tags());
    std::string_view name, inhalt;
    if (strom.wpt_tags() == 0 && !strom.hat_routen() && strom.tracks_sicher()) {
        // Nothing for the list: the elements are not taken apart, the first pass has seen
        // whether the walk below meets a track (their reader reads them).
        job.datei_hat_tracks = strom.hat_tracks();
    } else {
        while (strom.naechstes(name, inhalt)) {
            if (name == "wpt" && w) {
                l.wegpunkt(inhalt);
            } else if (name == "rte" && rt) {
                std::string k(inhalt);
                l.route(k);
            } else if (name == "trk") {
                job.datei_hat_tracks = true;
            }
            if (lese_fortschritt(job, strom.gelesen())) break;
        }
    }

    lese_abschluss(job, 1);
    if (job.datei_hat_tracks) tracks_melden(datei);
    geo::state().posform = job.posform_alt;
    geo::state().datum = job.datum_alt;
    if (l.frage.gefragt == 1) app::symb_ext(-15, std::string());
    return LeseEnde::geschlossen;
}

void gpx_schreiben(SchreibJob& job) {
    const std::string datei = app::state().job_datei;
    const model::ModelState& m = model::state();
    std::string out, rest;
    GpxAltes alt;
    const bool anhaengen = buchst_hat(job.buchst, "A");
    if (anhaengen) {
        // The new waypoints and routes go in before the first route, track or the end of the
        // old file; nothing is written when the file has no such line.
        out = datei_text(datei);
        const size_t at = anhang_stelle(out);
        if (at == std::string::npos) throw platform::EndOfFile();
        rest = out.substr(at);
        out.resize(at);
    } else {
        // The program's track side writes the tracks; a save of the list keeps them.
        alt = gpx_altes(datei, kopf(), {"trk"});
        out = kopf();
        if (!alt.namensraeume.empty()) out.insert(out.size() - 1, alt.namensraeume);
        out += crlf;
        out += crlf;
    }
    // The text goes to the file in pieces of about a megabyte; the file replaces the old one
    // only when all of it is written.
    platform::AtomicWriter datei_neu(datei, sicherung_fuer(datei));
    auto weiter = [&] {
        if (out.size() < (size_t{1} << 20)) return;
        datei_neu.write(out);
        out.clear();
    };
    schreiben_anzeigen("GPX");

    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, true);
        if (i >= 0) {
            ++job.wp_anz;
            wegpunkt_schreiben(out, m.wayp[static_cast<size_t>(i)]);
            weiter();
        }
        if (schreib_fortschritt(job, row)) break;
    }

    if (buchst_hat(job.buchst, "R") && app::jobs().job_abbruch == 0) {
        // The first waypoint of each key, compared exactly; made at the first route written.
        std::unordered_map<std::string, int32_t> erster;
        for (int32_t i = 0; i <= m.route_max && static_cast<size_t>(i) < m.route.size(); ++i) {
            if (!route_gewaehlt(job, i)) continue;
            if (erster.empty()) erster = erste_wegpunkte();
            const model::route_rec& r = m.route[static_cast<size_t>(i)];
            ++job.rt_anz;
            zeile(out, 2, "<rte>");
            element(out, 4, "name", UTF8_encode(platform::Trim(r.name)));
            DollarLeser keys(r.keys);
            while (!keys.leer()) {
                const auto it = erster.find(keys.naechster());
                if (it == erster.end()) continue;
                const model::wayp_rec& p = m.wayp[static_cast<size_t>(it->second)];
                punkt(out, "rtept", 4, p, p.comment);
                zeile(out, 4, "</rtept>");
            }
            zeile(out, 2, "</rte>");
            weiter();
        }
    }

    out += alt.elemente;
    out += anhaengen ? rest : std::string("</gpx>");
    out += crlf;
    datei_neu.write(out);
    datei_uebernehmen(datei_neu, datei);
    schreib_abschluss(job, true);
}

} // namespace formats
