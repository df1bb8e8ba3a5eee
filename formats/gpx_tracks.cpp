#include "formats/gpx_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>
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
#include "platform/date.h"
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

// --- Reading: a scanner of the file's markup as it stands, on the file read in pieces ---

// A stretch of the file: the position of its first byte and its length.
struct Stelle {
    size_t von = 0;
    size_t laenge = 0;
};

// One piece of markup: a start tag (with its attributes), an end tag, or an empty element.
// Its parts are positions in the file, shown by the reader's window while it keeps them.
struct Tag {
    Stelle name;
    Stelle attribute;
    bool ende = false;   // "</name>"
    bool leer = false;   // "<name ... />"
    size_t von = 0;      // the position of its "<"
    size_t nach = 0;     // the position just after the tag
};

// The file could not be read on after its start.
struct LeseFehler {};

// The file as the reader walks it: a window filled a piece at a time. What lies before the
// position the reader still needs is given up when the next piece comes in, so that a long
// file is never held whole; an element that needs more than a piece widens the window.
constexpr size_t stueck_ueblich = size_t{1} << 20;
size_t stueck = stueck_ueblich;

class Fenster {
public:
    // Opens the file and reads its first piece; false when it cannot be read or is a folder.
    bool oeffnen(const std::string& path) {
        if (!datei_.open(path)) return false;
        groesse_ = static_cast<size_t>(datei_.size());
        try {
            mehr(0);
        } catch (const LeseFehler&) {
            return false;
        }
        return true;
    }

    size_t groesse() const { return groesse_; }
    // The bytes held, from the file position basis() on.
    std::string_view text() const { return puffer_; }
    size_t basis() const { return basis_; }
    // The window reaches the file's end.
    bool schluss() const { return schluss_; }
    std::string_view sicht(Stelle s) const {
        if (s.laenge == 0) return {};
        return std::string_view(puffer_).substr(s.von - basis_, s.laenge);
    }

    // Reads the next piece, giving up what lies before the file position halten; false when
    // the window already reaches the end. Throws LeseFehler when the file cannot be read.
    bool mehr(size_t halten) {
        if (schluss_) return false;
        const size_t weg = std::min(std::max(halten, basis_), basis_ + puffer_.size()) - basis_;
        puffer_.erase(0, weg);
        basis_ += weg;
        datei_.read(puffer_, std::max(stueck, puffer_.size()));
        if (datei_.failed()) throw LeseFehler{};
        schluss_ = datei_.at_end();
        return true;
    }

private:
    platform::FileReader datei_;
    std::string puffer_;
    size_t basis_ = 0;
    size_t groesse_ = 0;
    bool schluss_ = false;
};

bool name_ende(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

enum class Fund { ja, nein, mehr };

// The next tag at or after pos in s (positions in s); comments, processing instructions,
// declarations and CDATA sections are passed over. nein at the end of the text or for a tag
// that does not end, when s reaches the file's end (ganz); otherwise mehr wherever more of the
// file could change the answer.
Fund tag_suchen(std::string_view s, size_t pos, bool ganz, Tag& t) {
    const Fund aus = ganz ? Fund::nein : Fund::mehr;
    constexpr size_t npos = std::string_view::npos;
    for (;;) {
        const size_t a = s.find('<', pos);
        if (a == npos) return aus;
        const std::string_view r = s.substr(a);
        // "<![CDATA[" is the longest opening that tells the kinds of markup apart.
        if (!ganz && r.size() < 9) return Fund::mehr;
        size_t ueber = npos;
        if (r.starts_with("<!--")) ueber = s.find("-->", a + 4), ueber = ueber == npos ? ueber : ueber + 3;
        else if (r.starts_with("<![CDATA[")) ueber = s.find("]]>", a + 9), ueber = ueber == npos ? ueber : ueber + 3;
        else if (r.starts_with("<?")) ueber = s.find("?>", a + 2), ueber = ueber == npos ? ueber : ueber + 2;
        else if (r.starts_with("<!")) ueber = s.find('>', a + 2), ueber = ueber == npos ? ueber : ueber + 1;
        if (r.starts_with("<!") || r.starts_with("<?")) {
            if (ueber == npos) return aus;
            pos = ueber;
            continue;
        }
        // The tag's end: the first ">" outside quoted attribute values.
        size_t i = a + 1;
        char quote = 0;
        while (i < s.size() && (quote || s[i] != '>')) {
            if (quote) {
                if (s[i] == quote) quote = 0;
            } else if (s[i] == '"' || s[i] == '\'') {
                quote = s[i];
            }
            ++i;
        }
        if (i >= s.size()) return aus;
        t.ende = a + 1 < s.size() && s[a + 1] == '/';
        const size_t n0 = a + (t.ende ? 2 : 1);
        size_t n1 = n0;
        while (n1 < i && !name_ende(s[n1])) ++n1;
        t.name = {n0, n1 - n0};
        t.leer = !t.ende && s[i - 1] == '/';
        t.attribute = {n1, (t.leer ? i - 1 : i) - n1};
        t.von = a;
        t.nach = i + 1;
        return Fund::ja;
    }
}

// Names of open elements, copied, so that the window may give up their tags (reused).
struct NamenStapel {
    std::string namen;
    std::vector<size_t> enden;

    void clear() {
        namen.clear();
        enden.clear();
    }
    void push(std::string_view n) {
        namen += n;
        enden.push_back(namen.size());
    }
    std::string_view oben() const {
        const size_t a = enden.size() > 1 ? enden[enden.size() - 2] : 0;
        return std::string_view(namen).substr(a, enden.back() - a);
    }
    void pop() {
        enden.pop_back();
        namen.resize(enden.empty() ? 0 : enden.back());
    }
    bool leer() const { return enden.empty(); }
};

// An attribute's value ("name = 'value'" or with double quotes), empty when it is missing.
std::string_view attribut(std::string_view attr, std::string_view name) {
    size_t p = 0;
    while ((p = attr.find(name, p)) != std::string_view::npos) {
        const bool anfang = p == 0 || attr[p - 1] == ' ' || attr[p - 1] == '\t' || attr[p - 1] == '\r' ||
                            attr[p - 1] == '\n';
        size_t q = p + name.size();
        p = q;
        if (!anfang) continue;
        while (q < attr.size() && (attr[q] == ' ' || attr[q] == '\t' || attr[q] == '\r' || attr[q] == '\n')) ++q;
        if (q >= attr.size() || attr[q] != '=') continue;
        ++q;
        while (q < attr.size() && (attr[q] == ' ' || attr[q] == '\t' || attr[q] == '\r' || attr[q] == '\n')) ++q;
        if (q >= attr.size() || (attr[q] != '"' && attr[q] != '\'')) return {};
        const size_t z = attr.find(attr[q], q + 1);
        if (z == std::string_view::npos) return {};
        return attr.substr(q + 1, z - q - 1);
    }
    return {};
}

std::string getrimmt(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

// An element's text as an 8-bit text: references and UTF-8 decoded, CDATA markers removed.
std::string text_von(std::string_view roh) {
    bool einfach = true;
    for (char c : roh)
        if (c == '&' || c == '<' || static_cast<unsigned char>(c) >= 0x80) {
            einfach = false;
            break;
        }
    if (einfach) return std::string(roh);
    std::string r(roh);
    for (size_t p; (p = r.find("<![CDATA[")) != std::string::npos;) {
        const size_t e = r.find("]]>", p);
        std::string innen = r.substr(p + 9, e == std::string::npos ? std::string::npos : e - p - 9);
        std::string esc;
        for (char c : innen) {
            if (c == '&') esc += "&amp;";
            else if (c == '<') esc += "&lt;";
            else esc += c;
        }
        r = r.substr(0, p) + esc + (e == std::string::npos ? std::string() : r.substr(e + 3));
    }
    return app::xml_text_decode(r);
}

// The damaged structure of a file: the reading is undone.
struct Kaputt {};

// "yyyy-mm-ddThh:mm:ssZ" read directly; every other form through the shared reader.
int32_t zeit_lesen(std::string_view z) {
    auto ziffern = [&z](size_t von, size_t n, int& v) {
        v = 0;
        for (size_t i = von; i < von + n; ++i) {
            if (z[i] < '0' || z[i] > '9') return false;
            v = v * 10 + (z[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, se;
    if (z.size() == 20 && z[4] == '-' && z[7] == '-' && z[10] == 'T' && z[13] == ':' && z[16] == ':' &&
        z[19] == 'Z' && ziffern(0, 4, y) && ziffern(5, 2, mo) && ziffern(8, 2, d) && ziffern(11, 2, h) &&
        ziffern(14, 2, mi) && ziffern(17, 2, se) && mo >= 1 && mo <= 12 && d >= 1 && d <= 31) {
        const int64_t tage = platform::days_from_civil(y, mo, d);
        const int64_t t = (tage - 7304) * 86400 + h * 3600 + mi * 60 + se; // 7304: 1989-12-31
        return t >= INT32_MIN && t <= INT32_MAX ? static_cast<int32_t>(t) : 0;
    }
    return gpx_zeit_lesen(getrimmt(z));
}

struct Leser {
    TrackLeseJob& job;
    Fenster& f;
    std::string puls;
    int16_t modus = 0;     // GPX_Tracks: 0 one track of trk segments, 1 each trk a track
    int zustand = 0;       // 0 the next point starts a track, 1 a segment, 2 inside a segment
    bool gestoppt = false;

    NamenStapel offen;               // open elements while passing over one (reused)
    std::vector<Stelle> punkt_pfad;  // open elements inside a point (reused)

    // What the window shows of a stretch or a tag's name; valid until the next tag is read.
    std::string_view text(Stelle s) const { return f.sicht(s); }
    std::string_view name(const Tag& t) const { return f.sicht(t.name); }

    // The next tag at or after pos, the window keeping what lies from halten (<= pos) on.
    bool tag(size_t pos, size_t halten, Tag& t) {
        for (;;) {
            const size_t b = f.basis();
            const Fund e = tag_suchen(f.text(), pos - b, f.schluss(), t);
            if (e == Fund::ja) {
                t.name.von += b;
                t.attribute.von += b;
                t.von += b;
                t.nach += b;
                return true;
            }
            if (e == Fund::nein || !f.mehr(halten)) return false;
        }
    }

    // Passes over the element whose start tag was t: returns the position after its end tag.
    // The window keeps what lies from halten on, or only what it still needs (npos).
    size_t ueberspringen(const Tag& t, size_t halten = std::string_view::npos) {
        if (t.leer) return t.nach;
        size_t pos = t.nach;
        offen.clear();
        offen.push(name(t));
        Tag u;
        while (!offen.leer()) {
            if (!tag(pos, std::min(halten, pos), u)) throw Kaputt{};
            pos = u.nach;
            if (u.ende) {
                if (name(u) != offen.oben()) throw Kaputt{};
                offen.pop();
            } else if (!u.leer) {
                offen.push(name(u));
            }
        }
        return pos;
    }

    // The text of a simple element whose start tag was t; pos goes past its end tag. The
    // window keeps what lies from halten (<= t.von) on.
    Stelle inhalt(const Tag& t, size_t& pos, size_t halten) {
        if (t.leer) {
            pos = t.nach;
            return {t.nach, 0};
        }
        const size_t von = t.nach;
        // The usual case: text, then the element's own end tag.
        for (;;) {
            const std::string_view s = f.text();
            const size_t b = f.basis();
            const std::string_view n = name(t);
            const size_t lt = s.find('<', von - b);
            if (lt != std::string_view::npos && lt + 2 + n.size() < s.size()) {
                if (s[lt + 1] == '/' && s.compare(lt + 2, n.size(), n) == 0 && s[lt + 2 + n.size()] == '>') {
                    pos = b + lt + 3 + n.size();
                    return {von, b + lt - von};
                }
                break;
            }
            if (!f.mehr(halten)) break;
        }
        pos = ueberspringen(t, halten);
        const size_t bis = f.basis() + f.text().rfind('<', pos - 1 - f.basis());
        return {von, bis - von};
    }

    void punkt(const Tag& start, size_t& pos, const std::string& trk_name) {
        draw::DrawState& d = draw::state();
        draw::trackp_rec& p = punkt_anhaengen(job);
        p.lat = semikreise(platform::Val(attribut(text(start.attribute), "lat")));
        p.lon = semikreise(platform::Val(attribut(text(start.attribute), "lon")));
        p.time = 0;
        p.alt = draw::alt_none;
        // The window keeps the whole point, so that its comment and description stay in view.
        const size_t halten = start.von;
        Stelle cmt, desc;
        bool hat_zeit = false, hat_ele = false, hat_puls = false, hat_cmt = false, hat_desc = false;
        pos = start.nach;
        if (!start.leer) {
            // The point's children; the heart rate is found at any depth inside it.
            std::vector<Stelle>& pfad = punkt_pfad;
            pfad.clear();
            pfad.push_back(start.name);
            Tag u;
            while (!pfad.empty()) {
                if (!tag(pos, halten, u)) throw Kaputt{};
                const std::string_view n = name(u);
                if (u.ende) {
                    if (n != text(pfad.back())) throw Kaputt{};
                    pfad.pop_back();
                    pos = u.nach;
                    continue;
                }
                if (u.leer) {
                    pos = u.nach;
                    continue;
                }
                const bool kind = pfad.size() == 1;
                if (kind && n == "time" && !hat_zeit) {
                    hat_zeit = true;
                    const std::string z = getrimmt(text(inhalt(u, pos, halten)));
                    p.time = z.empty() ? 0 : zeit_lesen(z);
                } else if (kind && n == "ele" && !hat_ele) {
                    hat_ele = true;
                    const std::string e = getrimmt(text(inhalt(u, pos, halten)));
                    const double h = platform::Val(e);
                    if (!e.empty() && h >= -32768 && h <= 32767)
                        p.alt = static_cast<int16_t>(platform::round_half_even(h));
                } else if (kind && n == "cmt" && !hat_cmt) {
                    hat_cmt = true;
                    cmt = inhalt(u, pos, halten);
                } else if (kind && n == "desc" && !hat_desc) {
                    hat_desc = true;
                    desc = inhalt(u, pos, halten);
                } else if (n == puls && !hat_puls) {
                    hat_puls = true;
                    const std::string hr = getrimmt(text(inhalt(u, pos, halten)));
                    const double v = platform::Val(hr);
                    if (!hr.empty() && v >= 0 && v <= 500)
                        p.pulse = static_cast<int16_t>(platform::round_half_even(v));
                } else {
                    pfad.push_back(u.name);
                    pos = u.nach;
                }
            }
        }
        if (zustand == 0) p.text = trk_name;
        if (p.text.empty()) p.text = text_von(text(cmt));
        if (p.text.empty()) p.text = text_von(text(desc));
        p.seg_start = zustand <= 1 ? -1 : 0;
        p.trk_start = zustand == 0 ? 1 : 0;
        p.trk_no = d.track_max;
        p.scr_x = 0;
        zustand = 2;
        if (!gestoppt && track_lese_fortschritt(job, static_cast<double>(pos))) gestoppt = true;
    }

    // The children of an element whose start tag was t, each handed to fn(tag, pos) which
    // moves pos past it; returns the position after t's end tag.
    template <class Fn> size_t kinder(const Tag& t, Fn fn) {
        if (t.leer) return t.nach;
        const std::string eigener(name(t)); // for the end tag, long after the start tag went
        size_t pos = t.nach;
        Tag u;
        for (;;) {
            if (!tag(pos, pos, u)) throw Kaputt{};
            if (u.ende) {
                if (name(u) != eigener) throw Kaputt{};
                return u.nach;
            }
            fn(u, pos);
        }
    }

    void track(const Tag& t, size_t& pos) {
        if (modus == 1) zustand = 0;
        std::string trk_name;
        bool name_da = false;
        pos = kinder(t, [&](const Tag& u, size_t& p) {
            const std::string_view n = name(u);
            if (n == "name" && !name_da) {
                name_da = true;
                trk_name = getrimmt(text_von(text(inhalt(u, p, u.von))));
            } else if (n == "trkseg") {
                if (zustand == 2) zustand = 1;
                p = kinder(u, [&](const Tag& v, size_t& q) {
                    if (name(v) == "trkpt" && !gestoppt) punkt(v, q, trk_name);
                    else q = ueberspringen(v);
                });
            } else {
                p = ueberspringen(u);
            }
        });
    }
};

void zeile(std::string& out, const char* einzug, std::string_view text) {
    out += einzug;
    out += text;
    out += crlf;
}

} // namespace

void gpx_track_lese_stueck(size_t bytes) { stueck = bytes == 0 ? stueck_ueblich : bytes; }

void grad_anhaengen(std::string& out, int32_t semi) {
    const int64_t mikro = std::llround(static_cast<double>(semi) * (180e6 / 2147483648.0));
    uint64_t u = static_cast<uint64_t>(mikro < 0 ? -mikro : mikro);
    if (mikro < 0) out += '-'; // "-0.000000" cannot occur: that rounds to 0
    out += std::to_string(u / 1000000);
    out += '.';
    char b[8];
    u %= 1000000;
    for (int i = 5; i >= 0; --i, u /= 10) b[i] = static_cast<char>('0' + u % 10);
    out.append(b, 6);
}

namespace {

void grad(std::string& out, int32_t semi) { grad_anhaengen(out, semi); }

void zwei(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

// "yyyy-mm-ddThh:mm:ssZ" of a stored time (seconds since 1989-12-31 00:00 UTC).
void zeit_text(std::string& out, int32_t t) {
    int64_t tage = (static_cast<int64_t>(t) >= 0 ? t / 86400 : (static_cast<int64_t>(t) - 86399) / 86400);
    int64_t sek = static_cast<int64_t>(t) - tage * 86400;
    const platform::Civil c = platform::civil_from_days(static_cast<long>(tage + 7304)); // from 1970-01-01
    const int m = c.m, d = c.d;
    const long y = c.y;
    out += std::to_string(y);
    out += '-';
    zwei(out, m);
    out += '-';
    zwei(out, d);
    out += 'T';
    zwei(out, static_cast<int>(sek / 3600));
    out += ':';
    zwei(out, static_cast<int>(sek / 60 % 60));
    out += ':';
    zwei(out, static_cast<int>(sek % 60));
    out += 'Z';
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
    grad(out, p.lat);
    out += "\" lon=\"";
    grad(out, p.lon);
    out += "\">\r\n";
    if (p.alt != draw::alt_none) {
        out += "        <ele>";
        out += std::to_string(p.alt);
        out += "</ele>\r\n";
    }
    // 2147483647 stands for no time as 0 does.
    if (p.time != 0 && p.time != zeit_keine) {
        out += "        <time>";
        zeit_text(out, p.time);
        out += "</time>\r\n";
    }
    if (!p.text.empty()) {
        const std::string t = UTF8_encode(p.text);
        zeile(out, "        ", "<cmt>" + t + "</cmt>");
        zeile(out, "        ", "<desc>" + t + "</desc>");
    }
    if (p.pulse != draw::pulse_none) {
        out += "        <extensions>\r\n          <gpxtpx:TrackPointExtension>\r\n            <";
        out += puls;
        out += '>';
        out += std::to_string(p.pulse);
        out += "</";
        out += puls;
        out += ">\r\n          </gpxtpx:TrackPointExtension>\r\n        </extensions>\r\n";
    }
    out += "      </trkpt>\r\n";
}

} // namespace

std::string gpx_puls_name() {
    const std::string n = platform::Trim(app::ini_read("Main", "gpx_puls"));
    return name_tauglich(n) ? n : "gpxtpx:hr";
}

TrackLeseEnde gpx_track_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    Fenster f;
    if (!f.oeffnen(a.job_datei)) {
        track_datei_meldung(8600, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    sanduhr(true);
    app::op_anz("");
    Leser l{job, f, gpx_puls_name(), a.selfil.GPX_Tracks == 1 ? int16_t{1} : int16_t{0}, 0, false, {}, {}};
    job.laenge = static_cast<double>(f.groesse());
    // Room for as many points as the file can hold (a point takes at least 48 characters):
    // memory that stays unused is never touched, and a long track is not copied while it grows.
    draw::DrawState& d = draw::state();
    d.trackp.reserve(static_cast<size_t>(d.trackp_max + 1) + std::min<size_t>(f.groesse() / 48, 50000000));
    const std::string wayp_offen = a.wayp_datei_offen;
    // A damaged file (cut short, wrongly nested, no gpx element) is refused as a whole, so that
    // the tracks stay as they were; so is a file that cannot be read to its end.
    bool gut = false;
    int meldung = 2430;
    try {
        size_t pos = 0;
        Tag t;
        bool gpx = false;
        while (!gpx && l.tag(pos, pos, t)) {
            gpx = l.name(t) == "gpx" && !t.ende;
            if (!gpx) pos = t.nach;
        }
        if (gpx) {
            l.kinder(t, [&](const Tag& u, size_t& p) {
                const std::string_view n = l.name(u);
                if (n == "trk" && !l.gestoppt) {
                    l.track(u, p);
                } else {
                    if (n == "wpt") {
                        job.wegpunkte = true;
                        if (a.track_datei_offen.empty() || a.track_datei_offen.back() == '|')
                            a.wayp_datei_offen = a.job_datei;
                    }
                    p = l.ueberspringen(u);
                }
                if (!l.gestoppt &&
                    lese_schritt(static_cast<double>(p), job.laenge,
                                 [&job] { return app::res_txt(2410, zahl(job.punkte)); }))
                    l.gestoppt = true;
            });
            gut = true;
        }
    } catch (const Kaputt&) {
        gut = l.gestoppt; // after a stop the points read so far stay
    } catch (const LeseFehler&) {
        gut = l.gestoppt;
        meldung = 8600;
    }
    if (!gut) {
        draw::state().trackp_max = job.erster_neuer - 1;
        job.punkte = 0;
        job.wegpunkte = false;
        a.wayp_datei_offen = wayp_offen;
        sanduhr(false);
        track_datei_meldung(meldung, platform::vbCritical);
        return TrackLeseEnde::B;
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
    app::op_anz(dateiart("GPX"));
    platform::DoEvents();
    // Room for the points (a point with altitude, time and heart rate takes about 300
    // characters) up to the piece that goes to the file at a time, so that the text is not
    // copied again and again while it grows.
    if (job.letzter >= job.erster)
        out.reserve(out.size() + std::min<size_t>(static_cast<size_t>(job.letzter - job.erster + 1) * 300, size_t{2} << 20));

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
        track_schreib_weiter(job);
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
