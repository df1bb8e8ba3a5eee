/*
 * Ties a map picture to the earth by two reference points and derives its scale, rotation and
 * corner positions from them. karte_cal_lesen picks the source, a binary or text .cal file or else
 * a .map file, and fills g_kal and record k of the view's maps; the status goes from 0 to 1 and
 * reaches 3 once a calibration is read. cal_set then turns two points into the record's geometry,
 * and cal_check runs the same arithmetic on the panel's entries. As g_kal holds one calibration at
 * a time, cal_set for a map has to run before another map's file is read.
 */
#include "draw/karte_cal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "draw/ansicht.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "model/standins.h"
#include "platform/binary.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace draw {

namespace {

// Reading a map with k other than 0 also replaces the points, stretch, shear and scan resolution
// here; only cal_breite and cal_hoehe stay with map 0.
Kalibrierung g_kal;

// The hint for two reference points on the same place.
constexpr int txt_cal_gleiche_stelle = 9975;

// At most this many names of the map folder go to the communication log.
constexpr size_t trace_dir_max = 200;

void trace(const std::string& zeile) {
    if (app::trace_log()) app::trace_write(zeile + "\r\n");
}

// A bad index throws, which karte_cal_lesen turns into a message and cal_set into an error report.
// The reference is good only until the vector of maps is resized.
karte_rec& karte(int16_t k) {
    auto& karten = ansicht().karten;
    if (k < 0 || static_cast<size_t>(k) >= karten.size()) throw platform::Error("Subscript out of range");
    return karten[static_cast<size_t>(k)];
}

// 0 while a read starts, 1 when no calibration has been read, 3 when one has; cal_check does
// nothing below 3.
int16_t& status() { return state().zeichnung.karte_status; }

std::string klein(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmen(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The tokens of a text line, separated by runs of blanks; rest_ab[i] is where the text after
// token i starts.
struct Zeile {
    std::vector<std::string> tok;
    std::vector<size_t> ende;
    std::string text;
    explicit Zeile(std::string z) : text(std::move(z)) {
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i >= text.size()) break;
            size_t a = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
            tok.push_back(text.substr(a, i - a));
            ende.push_back(i);
        }
    }
    // A missing token counts as 0, so a line that is too short yields zeros and no error.
    double zahl(size_t i) const { return i < tok.size() ? platform::Val(tok[i]) : 0.0; }
    // The text after the first n tokens, with its inner blanks kept. For "10 20 5 6 Nord Ost"
    // rest(4) cuts at ende[3] = 9 and gives "Nord Ost"; with fewer than n tokens it is empty.
    std::string rest(size_t n) const {
        if (n == 0) return trimmen(text);
        return n <= ende.size() ? trimmen(text.substr(ende[n - 1])) : std::string();
    }
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t ganz(double v) { return platform::CLng(platform::round_half_even(v)); }

// The line holds x, y, latitude and longitude, then free text that may contain blanks. The
// positions are stored as whole numbers, as in the binary format.
void punkt_lesen(const std::string& z, calp_rec& p) {
    Zeile l(z);
    p.x = l.zahl(0);
    p.y = l.zahl(1);
    p.pos.lat = ganz(l.zahl(2));
    p.pos.lon = ganz(l.zahl(3));
    p.text = l.rest(4);
}

app::ZeichStControls& panel() { return app::state().zeich_einst.zeich_st; }
bool k_best() { return panel().zeigen_k_best.value == 1; }

// With the best-map option the second title is the folder of the map picture and the third is
// empty; otherwise they are the calibration file's name without its ending and the title again.
void titel_zeigen(const std::string& titel, const std::string& t) {
    auto& st = panel();
    st.karte_titel = titel;
    st.karte_titel2 = k_best() ? app::file_dir(g_kal.karte_datei) : app::file_name(app::file_base(t));
    st.karte_titel3 = k_best() ? std::string() : titel;
}

// The size the calibration of the current map gives, kept apart from the record, which the
// drawing pass sets to the picture's real size.
void groesse_merken(int16_t k, const karte_rec& m) {
    // Other maps must not overwrite the size remembered for the current one.
    if (k != 0) return;
    g_kal.cal_breite = m.width;
    g_kal.cal_hoehe = m.height;
}

// Reads the fields strictly in file order: the version at byte 14, width and height from 16, two
// points of 22 bytes each from 24, the scan resolution at 68, the title's length at 70 and the
// title from 72. A read past the end throws and ends up as a message in karte_cal_lesen.
void binaer_lesen(const std::string& t, int16_t k) {
    platform::BinReader r;
    if (!r.load(t)) throw platform::Error("File not found: " + t);
    r.seek(14);
    // A version that is too new is reported before anything is stored, so the record stays as it
    // was and the status stays 1.
    if (r.i16() > cal_version_max) {
        app::datei_meldung(t, 2390, platform::vbExclamation);
        return;
    }
    karte_rec& m = karte(k);
    m.width = r.i32();
    m.height = r.i32();
    groesse_merken(k, m);
    for (calp_rec& p : g_kal.cal_punkt) {
        p.x = r.i32();
        p.y = r.i32();
        p.pos.lat = r.i32();
        p.pos.lon = r.i32();
        p.text = trimmen(r.fixed(6));
    }
    // Set before the rest is read; if a later read throws, the handler in karte_cal_lesen takes
    // the 3 back to 1.
    status() = 3;
    g_kal.scan_dpi = r.i16();
    const int16_t n = r.i16();
    // The length comes from the file, so a negative one or one beyond the remaining bytes is
    // refused before it is used.
    if (n < 0 || static_cast<size_t>(n) > r.remaining()) throw platform::Error("Bad record length");
    m.title = r.bytes(static_cast<size_t>(n));
    if (m.title.empty()) m.title = app::res_txt(1330);
    titel_zeigen(m.title, t);
    // This format carries no stretch, shear or borders; they are cleared so that values of a map
    // read earlier do not stay in force.
    g_kal.cal_dehnung = 0;
    g_kal.cal_scherung = 0;
    std::fill(std::begin(m.border), std::end(m.border), 0.0);
    m.proj.clear();
    // The projection text is optional: a file that ends after the title is complete and leaves it
    // empty.
    if (r.remaining() >= 2) {
        const int16_t l = r.i16();
        if (l < 0 || static_cast<size_t>(l) > r.remaining()) throw platform::Error("Bad record length");
        m.proj = r.bytes(static_cast<size_t>(l));
    }
}

void text_lesen(platform::LineReader& f, const std::string& t, int16_t k) {
    std::string z;
    // Lines 2 to 8 must be there; a file cut before them is damaged, as a binary file cut
    // short is.
    auto zeile = [&]() -> std::string {
        if (!f.read_line(z)) throw platform::EndOfFile();
        return z;
    };
    if (platform::Val(zeile()) > cal_version_max) {
        app::datei_meldung(t, 2390, platform::vbExclamation);
        return;
    }
    karte_rec& m = karte(k);
    m.title = zeile();
    if (m.title.empty()) m.title = app::res_txt(1330);
    trace("titel read " + m.title);
    titel_zeigen(m.title, t);
    {
        Zeile l(zeile());
        m.width = ganz(l.zahl(0));
        m.height = ganz(l.zahl(1));
        groesse_merken(k, m);
    }
    punkt_lesen(zeile(), g_kal.cal_punkt[0]);
    punkt_lesen(zeile(), g_kal.cal_punkt[1]);
    // As in the binary reader, this is taken back when one of the lines still to come is missing.
    status() = 3;
    {
        Zeile l(zeile());
        g_kal.cal_dehnung = static_cast<float>(l.zahl(0));
        g_kal.cal_scherung = static_cast<float>(l.zahl(1));
    }
    g_kal.scan_dpi = platform::CInt(platform::round_half_even(Zeile(zeile()).zahl(0)));
    std::fill(std::begin(m.border), std::end(m.border), 0.0);
    if (f.read_line(z)) {
        Zeile l(z);
        for (int i = 0; i < 4; ++i) {
            const double b = l.zahl(static_cast<size_t>(i));
            // Borders 0 and 2 are measured against the width, 1 and 3 against the height. With a
            // width of 1000 a first border of 1200 becomes 0, as does a negative one.
            const double grenze = i % 2 == 0 ? m.width : m.height;
            m.border[i] = b < 0 || b > grenze ? 0.0 : b;
        }
    }
    m.proj.clear();
    if (f.read_line(z)) m.proj = z;
}

// Cuts s at its first ".".
std::string bis_punkt(const std::string& s) {
    size_t p = s.find('.');
    return p == std::string::npos ? s : s.substr(0, p);
}

// Takes the two points and the picture size from a comma-separated .map file. A point that cannot
// be used ends the reading at once, and the status becomes 3 only when header, both points and
// size were all found.
void map_import(const std::string& t, int16_t k) {
    auto& job = model::standin().datei_job_aktiv;
    struct JobFlag {
        int16_t& f;
        // Clears the job flag on every way out, exceptions included.
        ~JobFlag() { f = 0; }
    } flag{job};
    job = 2;

    // Points of an earlier map must not survive an import that fails halfway.
    for (calp_rec& p : g_kal.cal_punkt) p = calp_rec{};
    int16_t datum = -1;
    int16_t fmt = 0;
    bool kopf = false, p1 = false, p2 = false, groesse = false;
    karte_rec& m = karte(k);

    platform::LineReader f(t);
    if (!f.is_open()) throw platform::Error("File not found: " + t);
    std::string z;
    int nr = 0;
    while (f.read_line(z)) {
        ++nr;
        // All blanks go before the line is split, so the comparisons below use forms without them,
        // such as "(II)France".
        z.erase(std::remove(z.begin(), z.end(), ' '), z.end());
        std::vector<std::string> fe;
        {
            size_t a = 0;
            // Empty fields are kept, because the fields are addressed by position: "a,,b" gives
            // "a", "" and "b".
            for (;;) {
                size_t c = z.find(',', a);
                fe.push_back(z.substr(a, c == std::string::npos ? std::string::npos : c - a));
                if (c == std::string::npos) break;
                a = c + 1;
            }
        }
        // A field beyond the end reads as empty, so short lines need no check of their own.
        auto feld = [&](size_t i) { return i < fe.size() ? fe[i] : std::string(); };
        const std::string anfang = z.substr(0, 7);
        // The fifth line is recognised by its number, not its text, and names the datum that both
        // points are parsed with.
        if (nr == 5) {
            auto& g = geo::state();
            // datum_select answers through the global datum, so the old one is put back and the
            // import does not change the user's setting.
            const int16_t vorher = g.datum;
            geo::datum_select(feld(0), "WGS 84");
            datum = g.datum;
            g.datum = vorher;
        } else if (anfang == "MapProj") {
            const std::string name = feld(1);
            // The format chosen here matters only for points given as grid coordinates; points in
            // degrees set it to 1. This line therefore has to come before the points in the file.
            if (name.find("(UTM)") != std::string::npos) fmt = 3;
            if (name.find("(SUI)") != std::string::npos) fmt = 6;
            if (name.find("(II)France") != std::string::npos) fmt = 7;
            if (name.find("(BNG)") != std::string::npos) fmt = 8;
        } else if (anfang == "OziExpl") {
            kopf = true;
        } else if (anfang == "Point01" || anfang == "Point02") {
            // This break, like those below, leaves the loop over the lines. Without a datum the
            // point could not be placed.
            if (datum < 0) break;
            const bool erster = feld(0) == "Point01";
            calp_rec& p = g_kal.cal_punkt[erster ? 0 : 1];
            if (feld(1) != "xy") break;
            p.x = platform::Val(feld(2));
            p.y = platform::Val(feld(3));
            if (feld(4) != "in" || feld(5) != "deg") break;
            // Builds the hemisphere letter, degrees, degree sign and minutes: fields 47, 30.5 and
            // N give "N47\xB0" followed by "30.5". With empty fields only the one-byte sign is
            // left, and that length of 1 sends the point to the grid branch below.
            std::string lat = feld(8) + feld(6) + "\xB0" + feld(7);
            std::string lon = feld(11) + feld(9) + "\xB0" + feld(10);
            std::string zone;
            if (lat.size() >= 3 && lon.size() >= 3) {
                fmt = 1;
            } else if ((fmt == 3 || fmt == 6 || fmt == 7 || fmt == 8) && feld(12) == "grid") {
                zone = feld(13);
                lon = bis_punkt(feld(14));
                lat = bis_punkt(feld(15));
                if (fmt == 3) {
                    // The hemisphere is read from the zone text's third character: a
                    // one-digit zone is padded so that the letter lands there.
                    if (zone.size() == 1) zone = "0" + zone;
                    // Zone "32" with N becomes "32U" and with anything else "32F"; zone "5" with N
                    // becomes "05U".
                    zone += feld(16) == "N" ? "U" : "F";
                } else if (fmt == 7) {
                    zone = "2";
                    // A six-digit value such as "600000" is passed on as "0600000".
                    if (lon.size() < 7) lon = "0" + lon;
                }
            }
            if (lon.size() < 3 || lat.size() < 3) break;
            auto& st = app::state();
            // utm_null is forced on for this one conversion and put back on both ways out, as it
            // is a setting shared with the rest of the program.
            const bool null_vorher = st.utm_null;
            st.utm_null = true;
            try {
                geo::koord_parse(zone, lon, lat, p.pos, fmt, datum);
            } catch (...) {
                st.utm_null = null_vorher;
                throw;
            }
            st.utm_null = null_vorher;
            (erster ? p1 : p2) = true;
        } else if (anfang == "IWH,Map") {
            m.width = ganz(platform::Val(feld(2)));
            m.height = ganz(platform::Val(feld(3)));
            // As in the other readers, only map 0 has its size remembered.
            groesse_merken(k, m);
            groesse = true;
        }
    }
    f.close();
    if (kopf && p1 && p2 && groesse) {
        status() = 3;
        // The file counts y from the opposite edge of the picture. With a height of 800, y = 100
        // becomes 700. This waits until the loop is done because the height may come after the
        // points in the file.
        for (calp_rec& p : g_kal.cal_punkt) p.y = m.height - p.y;
    }
    // The import reads none of these values, so those of the previous map are cleared.
    g_kal.cal_dehnung = 0;
    g_kal.cal_scherung = 0;
    g_kal.scan_dpi = 0;
    std::fill(std::begin(m.border), std::end(m.border), 0.0);
    m.proj.clear();
    m.title = "map import";
    panel().karte_titel.clear();
    panel().karte_titel2.clear();
    panel().karte_titel3.clear();
}

// Logs which files are in the folder when the calibration file was not found. A folder that cannot
// be listed is passed over, as this only serves the log.
void trace_ordner(const std::string& t) {
    if (!app::trace_log()) return;
    std::vector<platform::DirEntry> liste;
    try {
        liste = platform::list_dir(app::file_dir(t));
    } catch (const std::exception&) {
        return;
    }
    size_t n = 0;
    for (const auto& e : liste) {
        if (e.is_dir) continue;
        if (++n > trace_dir_max) {
            trace("dir ...");
            break;
        }
        trace("dir " + e.name);
    }
}

} // namespace

Kalibrierung& kalibrierung() { return g_kal; }
void reset_kalibrierung() { g_kal = Kalibrierung{}; }

// Reads the header without touching the loaded calibration or the status. Nothing is returned for
// a file that cannot be opened or starts with neither magic.
std::optional<CalKopf> cal_kopf_lesen(const std::string& pfad) {
    // The head is enough: the magic, the version and a title of at most 32767 bytes.
    std::string d;
    {
        std::ifstream in(pfad, std::ios::binary);
        if (!in) return std::nullopt;
        d.resize(72 + 32767);
        in.read(d.data(), static_cast<std::streamsize>(d.size()));
        // A file shorter than the block ends the read early; gcount gives the bytes that really
        // arrived.
        d.resize(static_cast<size_t>(in.gcount()));
    }
    CalKopf kopf;
    if (d.compare(0, 14, cal_magie_binaer) == 0 && d.size() >= 14) {
        platform::BinReader r(std::move(d));
        kopf.binaer = true;
        // A binary file cut short still counts as one: what was read before the end is returned
        // and the rest keeps its defaults.
        try {
            r.seek(14);
            kopf.version = r.i16();
            kopf.zu_neu = kopf.version > cal_version_max;
            // 14 bytes of magic, 2 of version, 8 of size, two points of 22 and 2 of scan
            // resolution make 70.
            r.seek(70);
            const int16_t n = r.i16();
            if (n > 0 && static_cast<size_t>(n) <= r.remaining()) kopf.titel = r.bytes(static_cast<size_t>(n));
        } catch (const platform::EndOfFile&) {
        }
        return kopf;
    }
    std::vector<std::string> zeilen;
    size_t a = 0;
    // Splits off at most three lines: magic, version and title. CR, LF and the pair CR LF each end
    // one line, and empty lines are kept so that the title stays the third.
    while (zeilen.size() < 3 && a <= d.size()) {
        size_t e = d.find_first_of("\r\n", a);
        if (e == std::string::npos) {
            if (a < d.size()) zeilen.push_back(d.substr(a));
            break;
        }
        zeilen.push_back(d.substr(a, e - a));
        a = e + (d.compare(e, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (zeilen.empty() || zeilen[0] != cal_magie_text) return std::nullopt;
    if (zeilen.size() > 1) {
        // The reader refuses a version above the newest it reads, whatever its size.
        kopf.zu_neu = platform::Val(zeilen[1]) > cal_version_max;
        // Any other version that does not fit its 16 bits is no header this program wrote.
        const double v = platform::round_half_even(platform::Val(zeilen[1]));
        // Version 40000 is reported as 32767 with zu_neu set, since the field holds 16 bits.
        if (kopf.zu_neu) kopf.version = static_cast<int16_t>(std::min(v, 32767.0));
        else if (!(v >= -32768 && v <= 32767)) return std::nullopt;
        else kopf.version = static_cast<int16_t>(v);
    }
    if (zeilen.size() > 2) kopf.titel = zeilen[2];
    return kopf;
}

// Loads the calibration for map record k. An empty t means the current map, whose name is taken
// from the settings when none is set yet. t is a copy that moves on to the file being tried, so
// that the message at the end names the right one.
void karte_cal_lesen(std::string t, int16_t k) {
    Kalibrierung& c = g_kal;
    if (t.empty()) {
        bool ini = false;
        if (c.karte_datei.empty()) {
            ini = true;
            std::string v = app::ini_read("Main", "Last_K0");
            // Only the part before the first "|" of the entry is the file name.
            size_t bar = v.find('|');
            if (bar != std::string::npos) v.resize(bar);
            c.karte_datei = v;
        }
        if (c.karte_datei.empty()) {
            // Without a map the status and the records are left as they are.
            c.cal_datei.clear();
            return;
        }
        // The current map's own file, unless its calibration is to be read from another one
        // (the calibration command starting from the map calibrated last).
        if (c.cal_datei.empty() || ini) c.cal_datei = app::file_base(c.karte_datei) + ".cal";
        t = c.cal_datei;
    }
    // Done before anything can fail, so a failed read leaves no size of the previous map behind.
    if (k == 0) c.cal_breite = c.cal_hoehe = 0;
    try {
        status() = 0;
        const std::string base = app::file_base(t);
        {
            // Counts the endings under which a picture of this base name exists. More than one is
            // ambiguous and reported, but the calibration is read all the same.
            int n = 0;
            for (const char* ext : karte_bild_endungen)
                if (!karte_bild_suchen(base, {ext}).empty()) ++n;
            if (n > 1) platform::MsgBox(app::res_txt(4781, app::file_name(base)), platform::vbOKOnly);
        }
        // The picture search is over; from here 1 means that no calibration has been read.
        status() = 1;
        c.cal_punkt[0].text.clear();
        c.cal_punkt[1].text.clear();
        const bool da = app::datei_existiert(t);
        if (app::trace_log()) {
            trace("karte_cal_lesen filnam_k    " + c.karte_datei);
            trace("karte_cal_lesen filnam_k_cal" + c.cal_datei);
            trace("karte_cal_lesen t           " + base);
            trace(da ? "True" : "False");
            if (!da) trace_ordner(t);
        }
        if (da) {
            c.cal_neu = false;
            std::string kopf;
            {
                platform::BinReader r;
                if (!r.load(t)) throw platform::Error("File not found: " + t);
                // The first 14 bytes decide between the binary and the text reader, whatever the
                // name says.
                kopf = r.data().substr(0, 14);
            }
            if (kopf == cal_magie_binaer) {
                binaer_lesen(t, k);
                return;
            }
            platform::LineReader f(t);
            if (!f.is_open()) throw platform::Error("File not found: " + t);
            std::string erste;
            // The whole first line has to equal the text magic. Otherwise the file is reported and
            // the status stays 1.
            if (!f.read_line(erste) || erste != cal_magie_text) {
                f.close();
                platform::MsgBox(app::res_txt(4800, t), platform::vbCritical);
                return;
            }
            text_lesen(f, t, k);
            return;
        }
        // Reached only when there is no .cal file; a .cal that is damaged or too new does not fall
        // back to the .map file.
        t = base + ".map";
        if (app::datei_existiert(t)) {
            map_import(t, k);
            return;
        }
        // Neither file exists: the map counts as uncalibrated, the titles come from the picture's
        // own name or folder, and the status stays 1.
        c.cal_neu = false;
        panel().karte_titel = app::res_txt(1330);
        panel().karte_titel2 = k_best() ? app::file_dir(c.karte_datei) : app::file_name(c.karte_datei);
        panel().karte_titel3.clear();
        karte_rec& m = karte(k);
        std::fill(std::begin(m.border), std::end(m.border), 0.0);
    } catch (const std::exception& e) {
        // A damaged file calibrates nothing; the message names it.
        if (status() == 3) status() = 1;
        std::string text = e.what();
        // The file name is appended only when the error text does not already contain it.
        if (text.find(t) == std::string::npos) text += "\r\n" + t;
        platform::MsgBox(text, platform::vbCritical, app::res_txt(4780));
    }
}

// Joins the endings into a file dialog pattern; .a and .b would give "*.a;*.b".
std::string karte_bild_muster() {
    std::string m;
    for (const char* ext : karte_bild_endungen) m += (m.empty() ? "*" : ";*") + std::string(ext);
    return m;
}

// Judges by the name alone, without regard to letter case. The endings in the list have to be
// lower case for this to match.
bool ist_karte_bild(const std::string& pfad) {
    const std::string k = klein(pfad);
    for (const char* ext : karte_bild_endungen)
        if (k.ends_with(ext)) return true;
    return false;
}

// The order of the list is the order of preference. Each ending is searched in any letter case
// before the next is tried, so a differently cased file with the first ending wins over an exact
// match with the second.
std::string karte_bild_suchen(const std::string& base) {
    for (const char* ext : karte_bild_endungen) {
        const std::string b = karte_bild_suchen(base, {ext});
        if (!b.empty()) return b;
    }
    return "";
}

// Unlike the search above, this tries the exact names of all given endings first and lists the
// folder only when none exists. A folder that cannot be listed counts as no match.
std::string karte_bild_suchen(const std::string& base, std::initializer_list<const char*> exts) {
    for (const char* ext : exts)
        if (platform::file_exists(base + ext)) return base + ext;
    // Pictures copied from other systems often carry upper-case names: look in the folder
    // without regard to letter case.
    const std::string dir = app::file_dir(base);
    const std::string name = klein(app::file_name(base));
    std::vector<platform::DirEntry> liste;
    try {
        liste = platform::list_dir(dir);
    } catch (const std::exception&) {
        return "";
    }
    for (const char* ext : exts) {
        // Only the base name and the folder entries are lowered, so exts has to be given in lower
        // case.
        const std::string gesucht = name + ext;
        for (const auto& e : liste)
            if (!e.is_dir && klein(e.name) == gesucht) return app::path_join(dir, e.name);
    }
    return "";
}

// Computes the scale s, in picture units per unit of distance, and writes stretch, shear and
// rotation to the record. With k below 0 it works on record 0 but leaves the corner positions
// alone. An s of 0 tells the caller that the two points coincide in the picture or on the earth;
// rotation and corners then keep their old values.
void cal_set(const calp_rec& p1, const calp_rec& p2, float& s, int16_t k) {
    try {
        const int16_t kk = k < 0 ? 0 : k;
        karte_rec& m = karte(kk);
        const Kalibrierung& c = g_kal;
        // The stretch is given in percent: 2 becomes 1.02. For a picture wider than high the
        // reciprocal is used, about 0.98. Picture heights are divided by it before lengths and
        // angles are taken.
        m.stretch = c.cal_dehnung / 100.0f + 1.0f;
        m.shear = c.cal_scherung;
        if (m.width > m.height) m.stretch = 1.0f / m.stretch;
        const double st = m.stretch;

        const auto& g = geo::state();
        int16_t modus = g.proj_modus;
        // Modes 0 and 1 project into the view's box; while that box is empty, distance and bearing
        // on the earth take their place.
        if (g.box_min.lat >= g.box_max.lat && (g.proj_modus == 0 || g.proj_modus == 1)) modus = 2;

        const double dx = p2.x - p1.x;
        const double dy = (p2.y - p1.y) / st;
        const double P = std::sqrt(dx * dx + dy * dy);
        const double grad = geo::deg_rad;
        // Distance and direction from reference point 1 to the picture's corners.
        const double r00 = std::sqrt((p1.y / st) * (p1.y / st) + p1.x * p1.x);
        // geo::atan2 takes x before y, the reverse of std::atan2, and the angle counts from the x
        // axis.
        const double a00 = geo::atan2(-p1.x, -p1.y / st);
        const double hy = (m.height - p1.y) / st, wx = m.width - p1.x;
        const double rWH = std::sqrt(hy * hy + wx * wx);
        const double aWH = geo::atan2(wx, hy);
        double rot;

        if (modus == 2) {
            float d = 0, b = 0;
            geo::dist_bear(p2.pos, p1.pos, d, b);
            s = static_cast<float>(P);
            if (d == 0 || P == 0) {
                s = 0;
                return;
            }
            s = static_cast<float>(P / d);
            // 90 minus the angle is the direction as a bearing within the picture. With point 2
            // straight above point 1 the angle is 90 and the picture bearing 0; at a true bearing
            // of 5 the rotation is -5.
            rot = (90.0 - geo::atan2(dx, dy) / grad) - b;
            if (k >= 0) {
                // Picture lengths divided by s are distances on the earth, and a picture bearing
                // less the rotation is a true bearing. Both corners are reached from reference
                // point 1.
                geo::dist_to_wgs(static_cast<float>(r00 / s), static_cast<float>(90.0 - a00 / grad - rot), p1.pos, m.pos00);
                geo::dist_to_wgs(static_cast<float>(rWH / s), static_cast<float>(90.0 - aWH / grad - rot), p1.pos, m.posWH);
            }
        } else {
            double x1, y1, x2, y2;
            std::string zone;
            const bool eben = modus == 0 || modus == 1;
            if (eben) {
                float fx = 0, fy = 0;
                wgs_to_xy_m(p1.pos, fx, fy, g.box_min, g.box_max);
                x1 = fx, y1 = fy;
                wgs_to_xy_m(p2.pos, fx, fy, g.box_min, g.box_max);
                x2 = fx, y2 = fy;
            } else {
                std::string xs, ys;
                // The zone text runs through both calls and on into the conversion of the corners.
                geo::pos_text(p1.pos, zone, xs, ys, -1, -1);
                x1 = platform::Val(xs), y1 = platform::Val(ys);
                geo::pos_text(p2.pos, zone, xs, ys, 1, -1);
                x2 = platform::Val(xs), y2 = platform::Val(ys);
            }
            const double M = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            double sd = P;
            s = static_cast<float>(sd);
            // Also keeps the division below from running on coinciding points.
            if (M == 0 || P == 0) {
                s = 0;
                return;
            }
            sd = P / M;
            s = static_cast<float>(sd);
            // The turn from the plane to the picture, as an angle from the x axis. Bearings run
            // the other way round, hence the minus where rot is set: a picture angle of 90 over a
            // plane angle of 85 gives rho = 5 and rot = -5, as in the other branch.
            const double rho = geo::atan2(dx, dy) - geo::atan2(x2 - x1, y2 - y1);
            if (eben && app::trace_log()) {
                trace("cal_set 0" + platform::Str(p1.pos.lat) + platform::Str(p1.pos.lon) + platform::Str(x1) +
                      platform::Str(y1) + platform::Str(g.box_min.lat) + platform::Str(g.box_min.lon) +
                      platform::Str(g.box_max.lat) + platform::Str(g.box_max.lon));
                trace("cal_set 1" + platform::Str(p2.pos.lat) + platform::Str(p2.pos.lon) + platform::Str(x2) +
                      platform::Str(y2) + platform::Str(sd) + platform::Str(rho));
            }
            if (k >= 0) {
                // Shrinks the picture distance to plane units, turns it back by rho and adds it to
                // reference point 1. It uses sd by reference, so it has to run before sd is
                // rescaled below.
                auto ecke = [&](double r, double a, geo::pos_rec& pos) {
                    r /= sd;
                    a -= rho;
                    double X = x1 + r * std::cos(a), Y = y1 + r * std::sin(a);
                    if (eben) {
                        xy_to_wgs(static_cast<float>(X), static_cast<float>(Y), pos, -2);
                        return;
                    }
                    // The conversion is given thousandths of the coordinate unless gitter_km is
                    // set: 3512345.6 goes in as "3512.346", with a point whatever the user's
                    // locale.
                    if (!app::state().gitter_km) X /= 1000, Y /= 1000;
                    geo::koord_parse(zone, platform::Format(X, "#.000", '.'), platform::Format(Y, "#.000", '.'), pos, -1, -1);
                };
                ecke(r00, a00, m.pos00);
                ecke(rWH, aWH, m.posWH);
            }
            rot = -rho / grad;
            const float fakt = app::state().fakt_dist;
            if (eben) {
                s = static_cast<float>(sd * fakt);
            } else {
                // Without gitter_km, sd is per metre and this factor cancels the division by 1000
                // below; with it, sd is per kilometre and the division brings it to metres.
                if (!app::state().gitter_km) sd *= 1000;
                s = static_cast<float>(sd / 1000 * fakt);
            }
        }
        while (rot > 180) rot -= 360;
        while (rot < -180) rot += 360;
        // Brought into -180 to 180 first: 270 becomes -90.
        m.rotation = static_cast<float>(rot);
    } catch (const std::exception& e) {
        platform::report_error(e, "cal_set");
        // The hourglass is an optional function and is switched off only if installed.
        if (model::standin().hourglass) model::standin().hourglass(false);
    }
}

// Tries the panel's two points without storing them as the map's calibration and reports through
// the panel: the rotation, the scale and the map's printed scale as hints, and whether OK is
// offered. It runs only after a calibration has been read.
void cal_check() {
    Kalibrierung& c = g_kal;
    CalPanel& pn = c.panel;
    try {
        pn.tip[1] = app::res_txt(3541);
        pn.tip[2] = app::res_txt(3542);
        if (status() < 3) return;
        // Stays 0 when a coordinate is missing, which leads to the same branch as two coinciding
        // points.
        float s = 0;
        float rot = 0;
        bool alle = true;
        // Only longitude and latitude are required; an empty zone is passed on as it is.
        for (int i = 0; i < 2; ++i) alle = alle && !pn.lon[i].empty() && !pn.lat[i].empty();
        if (alle) {
            for (int i = 0; i < 2; ++i) {
                calp_rec& p = c.check_punkt[i];
                // A decimal comma is accepted: "120,5" is read as 120.5.
                p.x = platform::Val(app::comma_to_point(app::get_token_n(pn.x[i], "/", 1)));
                p.y = platform::Val(app::comma_to_point(app::get_token_n(pn.y[i], "/", 1)));
                geo::koord_parse(pn.zone[i], pn.lon[i], pn.lat[i], p.pos, -1, -1);
            }
            karte_rec& m = karte(0);
            // cal_set writes the rotation to record 0 even with k = -1. It is put back so that
            // trying out points does not turn the map in use.
            const float vorher = m.rotation;
            cal_set(c.check_punkt[0], c.check_punkt[1], s, -1);
            rot = m.rotation;
            m.rotation = vorher;
        }
        if (s == 0) {
            // Both points given but on one place (of the picture or of the earth): the
            // hint says why OK stays off.
            pn.tip[1] = app::res_txt(alle ? txt_cal_gleiche_stelle : 3541);
            pn.tip[2] = app::res_txt(3542);
            pn.tip[3].clear();
            pn.tip1_gelb = true;
            pn.cal_ok = false;
            return;
        }
        const int16_t fmt = geo::state().posform;
        std::string t = app::res_txt(fmt >= 0 && fmt <= 2 ? 4709 : 4710) + " ";
        const char dez = platform::locale().decimal;
        // Anything smaller would print as 0.0, so it is shown as plain zero without a direction.
        if (std::fabs(rot) < 0.05f)
            t += "0\xB0";
        else if (rot < 0)
            t += platform::Format(std::fabs(rot), "0.0", dez) + app::res_txt(4720);
        else
            t += platform::Format(rot, "0.0", dez) + app::res_txt(4730);
        pn.tip[1] = t;
        // Two limits apply: above 20 degrees the hint turns yellow, and from 45 on OK is withheld.
        // A rotation of 30 is therefore marked but accepted.
        pn.tip1_gelb = std::fabs(rot) > 20;
        pn.tip[2] = app::res_txt(4740, platform::Format(s, "0", dez), app::state().einheit_dist_text);
        pn.cal_ok = std::fabs(rot) < 45;
        const double dpi = platform::round_half_even(platform::Val(pn.scanres));
        if (dpi != 0) {
            // A metre has 39.3700787 inches, so the numerator is the number of scan dots per metre
            // of paper, in the unit of s. With 254 dpi, fakt_dist 1000 and s = 400 the scale is 1
            // to 25000.
            double n = platform::round_half_even(app::state().fakt_dist * dpi * 39.3700787 / s);
            // Large scale numbers go to the nearest 500: 24870 plus 250 is 25120, which holds 50
            // whole steps and gives 25000.
            if (n >= 10000) n = std::floor((n + 250) / 500) * 500;
            pn.tip[3] = app::res_txt(4750, app::scale_text(static_cast<int32_t>(n)));
        } else {
            // Without a scan resolution the printed scale cannot be worked out, and the hint takes
            // another text.
            pn.tip[3] = app::res_txt(4760);
        }
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + "in cal_check", platform::vbCritical, platform::app_title());
    }
}

} // namespace draw
