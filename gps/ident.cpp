/*
 * Identifies the connected receiver, or finds the file on its storage for an exchange, depending
 * on the number art. garmin_ident clears the protocol table, then asks the receiver through garmin
 * or magellan for art up to 0, and searches the removable drives through massenspeicher for art
 * above 0. For Garmin, the receiver's own list or Garmin.ini supplies the entries, prot_eintragen
 * sorts them into the table, and faehigkeiten_setzen derives the capability flags from it, so this
 * order must stay.
 */
#include "gps/ident.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "app/xml.h"
#include "gps/fields.h"
#include "gps/link.h"
#include "gps/magellan.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace gps {

namespace {

constexpr int txt_kein_port = 1000;
constexpr int txt_datei_fehlt = 1010;
constexpr int txt_nicht_unterstuetzt = 1550;
constexpr int txt_namen_lang = 2037;
// A device description larger than this is no description.
constexpr size_t xml_max = 1 << 20;

// Ties the busy pointer to a scope, so that every return from garmin_ident switches it off again.
class BusyPointer {
public:
    BusyPointer() { platform::SetBusyPointer(true); }
    ~BusyPointer() { platform::SetBusyPointer(false); }
};

bool einer_von(int w, std::initializer_list<int> l) {
    for (int x : l)
        if (w == x) return true;
    return false;
}

// Cuts a receiver description before the word of its software version.
std::string beschreibung_kuerzen(const std::string& d) {
    // Positions count from 1 and 0 means not found; a double blank is the last resort. In "Unit X
    // soft 2.5" the word starts at 8, which leaves the first 7 characters. A match at 1 cuts
    // nothing, so the text does not become empty.
    long p = platform::InStrText(1, d, "soft");
    if (p == 0) p = platform::InStrText(1, d, "vers");
    if (p == 0) p = platform::InStr(d, "  ");
    if (p > 1) return d.substr(0, static_cast<size_t>(p - 1));
    return d;
}

void protokolle_loggen() {
    if (!app::trace_log()) return;
    const ProtTable& t = state().prot;
    trace_leer();
    trace_zeile(" protocols");
    // Row -1 holds the link protocol, the mark for a list sent by the receiver, the product and
    // the version. Rows 0 to 4 hold an A number in column -1 and its D numbers after it; row 5
    // holds the D numbers of A101.
    for (int r = -1; r <= 5; ++r) {
        std::string line;
        for (int c = -1; c <= 2; ++c) line += " " + std::to_string(t(r, c));
        trace_zeile(line);
    }
}

// The root of drive letter X (D to Z), "" for a letter without a medium.
std::string laufwerk(char x, const std::vector<std::string>& drives) {
    // Letters follow the order of the drive list: D is drives[0], F is drives[2].
    const size_t i = static_cast<size_t>(x - 'D');
    return i < drives.size() ? drives[i] : std::string();
}

// A path below a drive root, found without regard to letter case as the media's file
// systems do; "" when a part is missing.
std::string auf_laufwerk(const std::string& root, const std::vector<std::string>& teile) {
    std::string p = root;
    for (const std::string& t : teile) {
        std::optional<std::string> n = platform::find_name_nocase(p, t);
        if (!n) return std::string();
        p += "/" + *n;
    }
    return p;
}

// A folder path of the device description: relative, its parts neither empty, "." nor "..",
// and free of characters that would make it a pattern or leave the drive.
bool ordner_sicher(const std::string& p) {
    if (p.empty()) return true;
    if (p[0] == '/') return false;
    size_t start = 0;
    // The bound includes p.size() so that a final slash yields an empty last part: "a/" is refused
    // like "a//b". The caller strips final slashes beforehand.
    while (start <= p.size()) {
        size_t e = p.find('/', start);
        if (e == std::string::npos) e = p.size();
        const std::string teil = p.substr(start, e - start);
        if (teil.empty() || teil == "." || teil == "..") return false;
        start = e + 1;
    }
    return p.find_first_of(":*?\"<>|") == std::string::npos &&
           std::none_of(p.begin(), p.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

bool name_sicher(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && ordner_sicher(n);
}

// The file of a mass-storage receiver for the question art, from its device description;
// "" when the description names none (or names one outside the drive).
std::string datei_aus_beschreibung(const std::string& root, std::string device, int16_t art) {
    const char* typ = (art == 2 || art == 3) ? "GPSData" : "UserDataSync";
    const char* richtung = art == 2 ? "OutputFromUnit" : art == 3 ? "InputToUnit" : "InputOutput";
    std::string msm = app::xml_get(device, "MassStorageMode", false);
    // The loop relies on xml_get with true taking the element it returns out of the text, so that
    // the next turn sees the following one. The cap bounds the search in any case.
    for (int i = 0; i < 1000; ++i) {
        std::string dt = app::xml_get(msm, "DataType", true);
        if (dt.empty()) return std::string();
        if (app::xml_get(dt, "Name", false) != typ) continue;
        for (int k = 0; k < 1000; ++k) {
            std::string f = app::xml_get(dt, "File", true);
            if (f.empty()) return std::string();
            if (app::xml_get(f, "TransferDirection", false) != richtung) continue;
            std::string loc = app::xml_get(f, "Location", false);
            std::string ordner = platform::Trim(app::xml_get(loc, "Path", false));
            for (char& c : ordner)
                if (c == '\\') c = '/';
            while (!ordner.empty() && ordner.back() == '/') ordner.pop_back();
            // Only art 2 reads a file the receiver wrote and needs its described name. For art 3
            // and 30 massenspeicher replaces "temp" with a numbered name; art 20 keeps it.
            const std::string base = art == 2 ? app::xml_get(loc, "BaseName", false) : std::string("temp");
            const std::string ext = app::xml_get(loc, "FileExtension", false);
            if (!ordner_sicher(ordner) || !name_sicher(base) || !name_sicher(ext)) {
                trace_zeile("rejected: " + ordner + " " + base + " " + ext);
                return std::string();
            }
            std::string dir = root;
            if (!ordner.empty()) {
                // Existing folders are taken as the medium spells them; a link out of the
                // drive is refused.
                std::string p = root;
                size_t s = 0;
                while (s < ordner.size()) {
                    size_t e = ordner.find('/', s);
                    if (e == std::string::npos) e = ordner.size();
                    p = platform::pfad_nocase(p, ordner.substr(s, e - s));
                    s = e + 1;
                }
                dir = p;
                char* r1 = ::realpath(platform::utf8_from_cp1252(root).c_str(), nullptr);
                char* r2 = ::realpath(platform::utf8_from_cp1252(dir).c_str(), nullptr);
                // Links are resolved on both sides before comparing. The added slash keeps a root
                // "/media/a" from matching "/media/ab". A folder that does not resolve, such as
                // one not yet created, has nothing to compare and passes; a root that does not
                // resolve while the folder does is refused.
                const bool innen = !r2 || (r1 && std::string(r2).rfind(std::string(r1) + "/", 0) == 0);
                std::free(r1);
                std::free(r2);
                if (!innen) {
                    trace_zeile("rejected: " + dir);
                    return std::string();
                }
            }
            // The file as the medium spells it: a description's "GPX" names "Current.gpx" too.
            return platform::pfad_nocase(dir, base + "." + ext);
        }
        return std::string();
    }
    return std::string();
}

// Art 1 collects the letters of all drives with GPX files, such as "DF", and art 4 keeps the
// description from the last device read, so both visit every drive. Art 2, 3, 20 and 30 return the
// path from the first drive whose description yields one.
std::string massenspeicher(int16_t art) {
    std::string result;
    const std::vector<std::string> drives = platform::removable_drives();
    GpsState& st = state();
    for (char x = 'D'; x <= 'Z'; ++x) {
        const std::string root = laufwerk(x, drives);
        if (root.empty()) continue;
        try {
            if (art == 1) {
                trace_zeile("USB Mass check: " + root);
                const std::string list = gpx_dateien(root, false);
                if (!list.empty()) {
                    result += x;
                    trace_zeile("   present: " + list);
                }
                continue;
            }
            const std::string xml_pfad = auf_laufwerk(root, {"Garmin", "GarminDevice.xml"});
            if (xml_pfad.empty()) continue;
            trace_zeile("Check: " + xml_pfad);
            std::string data;
            if (!platform::read_file(xml_pfad, data) || data.size() > xml_max) continue;
            // Puts the description on one line before the XML search; a line feed becomes a blank
            // so that words on two lines stay apart.
            std::string clean;
            clean.reserve(data.size());
            for (char c : data) {
                if (c == '\r' || c == '\t') continue;
                clean += c == '\n' ? ' ' : c;
            }
            std::string device = app::xml_get(clean, "Device", false);
            if (art == 4) {
                std::string model = app::xml_get(device, "Model", false);
                result = app::utf8_decode(app::xml_get(model, "Description", false));
                trace_zeile("garmin_ident = " + result);
                continue;
            }
            if (art != 2 && art != 3 && art != 20 && art != 30) continue;
            std::string pfad = datei_aus_beschreibung(root, device, art);
            if (pfad.empty()) continue;
            const std::string ordner = pfad.substr(0, pfad.rfind('/') + 1);
            const std::string ext = pfad.substr(pfad.rfind('.'));
            if (art == 3) {
                // Numbered names; one left on the medium by an earlier run is not replaced.
                int32_t& n = st.neue_dateien;
                // n refers to the counter in the state, so a further call takes the next number
                // even if the previous file was never written. Starting from 0 with "1Pelmoro.gpx"
                // on the medium, the result is "2Pelmoro.gpx".
                do {
                    ++n;
                    pfad = ordner + std::to_string(n) + "Pelmoro" + ext;
                } while (n < 1000 && platform::file_exists(pfad));
            } else if (art == 30) {
                // Counts from 1 on each call without touching the state: the same name comes back
                // until a file of that name exists.
                for (int k = 1; k <= 1000; ++k) {
                    pfad = ordner + std::to_string(k) + "Pelmoro" + ext;
                    if (!platform::file_exists(pfad)) break;
                }
            }
            trace_zeile("garmin_ident = " + pfad);
            return pfad;
        } catch (const std::exception&) {
            // a drive that cannot be read is skipped
        }
    }
    return result;
}

std::string magellan(int16_t art) {
    const app::AppState& a = app::state();
    std::string result;
    if (a.gps_port == 100) {
        const std::vector<std::string> drives = platform::removable_drives();
        for (char x = 'D'; x <= 'Z'; ++x) {
            const std::string root = laufwerk(x, drives);
            if (root.empty()) continue;
            const std::string f = auf_laufwerk(root, {"USBTRANS", "unit_id.dat"});
            if (f.empty()) continue;
            platform::LineReader r(f);
            std::string first;
            if (r.is_open() && r.read_line(first) && !first.empty()) result += x;
        }
        return result;
    }
    std::string r;
    r = mag_comm("CMD,VERSION", "VER");
    if (!r.empty()) {
        // Sends back the last two characters of the reply, its checksum, as the confirmation. This
        // must come before the cut at the asterisk, which removes them.
        mag_comm("CSM," + r.substr(r.size() >= 2 ? r.size() - 2 : 0), "");
        const size_t stern = r.find('*');
        if (stern != std::string::npos) r.erase(stern);
        result = app::get_token_n(r, ",", 4);
        if (art != 0) result += " " + app::get_token_n(r, ",", 3);
    }
    state().gps_hat_prox = 0;
    if (app::state().gps_symbolsatz != 0) {
        app::state().gps_symbolsatz = 0;
        app::flags_write();
    }
    return result;
}

// The Garmin protocol; beschreibung is the result as far as it is known.
void garmin(int16_t art, std::string& beschreibung) {
    GpsState& st = state();
    std::string r = garmin_comm(pid_product_rqst, std::string(), pid_product_data, false);
    // The data start at index 3, after DLE, id and size: two bytes of product, two of version,
    // then the text up to a NUL. A shorter frame leaves beschreibung empty, which the caller sees
    // as no answer.
    if (r.size() <= 10) return;
    const int16_t product = str_int(r.substr(3));
    const int16_t version = str_int(r.substr(5));
    std::string rest = r.substr(7);
    beschreibung = nul_token(rest);
    if (art != -1) beschreibung = beschreibung_kuerzen(beschreibung);

    // Acknowledges the product data and waits for whatever follows. Silence here means that the
    // receiver sends no protocol list, and Garmin.ini has to supply it.
    r = garmin_comm(pid_ack, int16_t{255}, erwartet_jedes, false);
    st.prot(-1, 1) = product;
    st.prot(-1, 2) = version;
    if (!r.empty()) {
        while (r.size() >= 2 && static_cast<uint8_t>(r[1]) == pid_ext_product_data)
            r = garmin_comm(pid_ack, int16_t{pid_ext_product_data}, erwartet_jedes, false);
        garmin_comm(pid_ack, int16_t{pid_protocol_array}, nur_senden, false);
        st.prot(-1, 0) = -1;
        std::vector<ProtEintrag> e;
        // Drops three bytes in front and three behind (checksum, DLE, ETX). A frame of 15 bytes
        // leaves 9, which are three entries of a letter and a 16-bit number.
        const std::string data = r.size() > 6 ? r.substr(3, r.size() - 6) : std::string();
        for (size_t i = 0; i + 3 <= data.size(); i += 3)
            e.push_back({data[i], static_cast<uint16_t>(str_int(data.substr(i + 1)))});
        prot_eintragen(e, true);
    } else {
        const std::string ini = app::path_join(platform::program_folder(), "Garmin.ini");
        if (!platform::file_exists(ini)) {
            platform::MsgBox(app::res_txt(txt_datei_fehlt, "Garmin.ini", platform::program_folder()),
                             platform::vbCritical);
            return;
        }
        std::vector<ProtEintrag> e;
        if (!garmin_ini_eintraege(ini, product, version, e)) {
            // No protocol array and no line of its own: nothing is known of this receiver,
            // which is the same as no answer (a receiver that went silent after its product
            // data, or one the file does not list).
            beschreibung.clear();
            return;
        }
        prot_eintragen(e, false);
    }
    protokolle_loggen();
    // Goes on only with link protocol L1 or L2 and command protocol A10 or A11. After the message
    // the description stays in the result, but the capability flags are not derived.
    if (!einer_von(st.prot(-1, -1), {1, 2}) || !einer_von(st.prot(0, -1), {10, 11})) {
        platform::MsgBox(app::res_txt(txt_nicht_unterstuetzt, product), platform::vbCritical);
        return;
    }
    const bool geaendert = faehigkeiten_setzen();
    const int w = st.prot(1, 0);
    // For waypoint types other than these five, a name longer than 6 characters brings one
    // warning, at the first such name; no name is changed here.
    if (!einer_von(w, {105, 106, 108, 109, 110}) && app::state().gps_name_len > 6) {
        const model::ModelState& m = model::state();
        for (int32_t i = 0; i <= m.wayp_max; ++i) {
            if (m.wayp[static_cast<size_t>(i)].name.size() > 6) {
                platform::MsgBox(app::res_txt(txt_namen_lang));
                break;
            }
        }
    }
    if (geaendert) app::flags_write();
}

} // namespace

// The entries depend on their order: each D belongs to the A before it, whose hundreds digit is
// the row. A201 D202 D108 D210 puts 201 into column -1 of row 2 and the three D numbers into
// columns 0 to 2. Rows above 4 become 100, which makes the following D entries drop out. The table
// must have been cleared, since old numbers would count as conflicts.
void prot_eintragen(const std::vector<ProtEintrag>& eintraege, bool konflikt_pruefen) {
    ProtTable& t = state().prot;
    int g = 0, d = 0;
    for (const auto& [tag, n] : eintraege) {
        if (tag == 'L') {
            t(-1, -1) = static_cast<int16_t>(n);
        } else if (tag == 'A') {
            g = n / 100;
            if (g > 4) {
                g = 100;
            } else {
                if (n == 101) g = 5;
                // With the check, the first of two A numbers in one hundred wins, and the second
                // loses its D entries too; A200 followed by A201 keeps A200. Without it, the later
                // one overwrites.
                if (konflikt_pruefen && g <= 4 && t(g, -1) != 0) {
                    platform::MsgBox("Warning: Protocol conflict A" + std::to_string(t(g, -1)) + " and A" +
                                         std::to_string(n),
                                     platform::vbCritical);
                    g = 100;
                }
                if (g <= 4) t(g, -1) = static_cast<int16_t>(n);
            }
            d = 0;
        } else if (tag == 'D') {
            if (g <= 5 && d <= 2) t(g, d) = static_cast<int16_t>(n);
            ++d;
        }
    }
}

bool garmin_ini_eintraege(const std::string& datei, int product, int version, std::vector<ProtEintrag>& e) {
    platform::LineReader r(datei);
    if (!r.is_open()) return false;
    std::string line;
    while (r.read_line(line)) {
        // An empty line ends the table; what follows it is not read.
        if (line.empty()) break;
        std::string rest = line;
        const std::string id = app::get_token(rest, " ");
        if (id.empty() || static_cast<int>(platform::Val(id)) != product) continue;
        // A line without "<" gets a limit of 320.00, so it serves every version below 32000.
        double limit = 320.0;
        if (line.size() > id.size() + 1 && line[id.size()] == ' ' && line[id.size() + 1] == '<') {
            limit = platform::Val(app::get_token(rest, " ").substr(1));
        }
        // The version counts in hundredths: "<3.01" becomes 301 and serves up to version 300. The
        // first line that fits wins, so lines of one product must stand with rising limits.
        if (std::lround(limit * 100) <= version) continue;
        e.clear();
        while (!rest.empty()) {
            const std::string t = app::get_token(rest, " ");
            if (t.size() < 2) continue;
            const char tag = static_cast<char>(platform::UCase(t.substr(0, 1))[0]);
            e.push_back({tag, static_cast<int>(platform::Val(t.substr(1)))});
        }
        return true;
    }
    return false;
}

bool faehigkeiten_setzen() {
    GpsState& st = state();
    // A reference into the program settings: the reset below already changes them, so the old
    // value is saved first to tell whether they need writing.
    int16_t& satz = app::state().gps_symbolsatz;
    const int16_t vorher = satz;
    st.gps_hat_prox = st.gps_hat_hoehe = st.gps_hat_avd = 0;
    satz = 0;
    const int w = st.prot(1, 0);
    // Type 108 sets all three flags and symbol set 2, while 103 sets no flag from this row and
    // symbol set 1.
    if (einer_von(w, {108, 109, 150, 151, 152, 154, 155})) st.gps_hat_avd = -1;
    if (einer_von(w, {101, 102, 104, 107, 108, 109, 110, 151, 152, 154, 155})) st.gps_hat_prox = -1;
    if (einer_von(st.prot(4, 0), {400, 403, 450})) st.gps_hat_prox = -1;
    if (einer_von(w, {108, 109, 110, 150, 151, 152, 154, 155})) st.gps_hat_hoehe = -1;
    if (einer_von(w, {101, 102, 104, 105, 106, 108, 109, 110, 154, 155})) satz = 2;
    if (einer_von(w, {103, 107})) satz = 1;
    return satz != vorher;
}

std::string garmin_ident(int16_t art) {
    const app::AppState& a = app::state();
    if (a.gps_port == 0) {
        platform::MsgBox(app::res_txt(txt_kein_port), platform::vbExclamation);
        return std::string();
    }
    BusyPointer busy;
    GpsState& st = state();
    st.prot.clear();
    // Presumes the capabilities until the receiver's data says otherwise; the mass-storage path
    // leaves them set.
    st.gps_hat_prox = -1;
    st.gps_hat_avd = -1;
    // Any art above 0 goes to the drives, whatever protocol is selected; with protocol -1 there is
    // no dialogue, so art up to 0 gives nothing.
    const int16_t familie = art <= 0 ? a.gps_protokoll : -1;
    if (familie == -1) return art <= 0 ? std::string() : massenspeicher(art);
    std::string result;
    try {
        // garmin fills result by reference, so a description already received survives an
        // exception later in the dialogue.
        if (familie == 0) garmin(art, result);
        else result = magellan(art);
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " in garmin_ident", platform::vbCritical);
    }
    return result;
}

} // namespace gps
