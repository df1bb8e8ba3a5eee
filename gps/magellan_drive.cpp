/*
 * Keeps the data file of a unit drive and frames uploads on both ways to the receiver.
 * mag_usb_datei lets the user pick a drive and a file through the SelMagfile form, checks that the
 * choice lies on the unit, and fills the one MagDatei that mag_datei() returns. Readers then take
 * lines from it; writers collect lines with schreibe(), and the unit's file changes only when
 * schliessen() commits them. mag_upload_beginnen and mag_upload_beenden enclose an upload, using
 * the drive when gps_port is 100 and the serial link otherwise.
 */
#include "gps/magellan.h"

#include <QTime>

#include <filesystem>
#include <system_error>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/selmagfile.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_lesen = 1002;
constexpr int txt_schreiben = 1003;
constexpr int txt_titel = 1004;
constexpr int txt_format = 1005;
constexpr int txt_keine = 2670;
constexpr int txt_name_unzulaessig = 8950;

// One kind of data file: its key in language.dat, the folder used when that file gives no
// acceptable one, the name endings and the format line. The endings must be lower case, since
// endet_mit lowers only the file name; the format must hold no spaces, since they are taken out of
// the line it is compared with.
struct Art {
    const char* schluessel;
    const char* ordner;
    const char* endung;
    const char* endung2;
    const char* format;
};

// The order must match the letters "WRT" in mag_usb_datei, which uses the letter's position as the
// index: "R" gives 1, the routes.
const Art arten[] = {
    {"MyPOIs", "My POIs", ".upt", nullptr,
     "$PMGNFMT,%WPL,LAT,HEMI,LON,HEMI,ALT,UNIT,NAME,MSG,ICON,CHKSUM,%META,ASCII"},
    {"Routes", "Routes", ".rte", nullptr,
     "$PMGNFMT,%RTE,NUM_MSG,ID,FLAG,NUM,NAME,WPT_NAME1,ICON1,WPT_NAME2,ICON2,CHKSUM%WPL,LAT,HEMI,LON,HEMI,ALT,UNIT,"
     "NAME,MSG,ICON,CHKSUM,%META,ASCII"},
    {"TrackLogs", "Track Logs", ".trk", ".log", "$PMGNFMT,%TRK,LAT,HEMI,LON,HEMI,ALT,UNIT,TIME,VALID,NAME,%META,ASCII"},
};

// The lines of a text file, without their line ends.
std::vector<std::string> zeilen(const std::string& inhalt) {
    std::vector<std::string> out;
    size_t start = 0;
    // A line end at the very end adds no empty line: "a\r\nb\n" gives "a" and "b".
    while (start < inhalt.size()) {
        size_t e = inhalt.find('\n', start);
        if (e == std::string::npos) e = inhalt.size();
        std::string z = inhalt.substr(start, e - start);
        if (!z.empty() && z.back() == '\r') z.pop_back();
        out.push_back(z);
        start = e + 1;
    }
    return out;
}

// A folder named by the unit's language file stays inside the unit: relative, no empty, "."
// or ".." parts, no drive or pattern characters.
bool ordner_zulaessig(const std::string& o) {
    if (o.empty() || o[0] == '/') return false;
    size_t start = 0;
    // With <= a trailing slash still yields one more part, an empty one, and is refused: for
    // "Tracks/" start becomes 7, the length.
    while (start <= o.size()) {
        size_t e = o.find('/', start);
        if (e == std::string::npos) e = o.size();
        const std::string t = o.substr(start, e - start);
        if (t.empty() || t == "." || t == "..") return false;
        start = e + 1;
    }
    for (char c : o)
        if (static_cast<unsigned char>(c) < 32 || std::string(":*?\"<>|").find(c) != std::string::npos) return false;
    return true;
}

// A file name typed in the choice: a plain name in the unit's folder.
bool name_zulaessig(const std::string& n) {
    if (n.empty() || n == "." || n == "..") return false;
    for (char c : n)
        if (static_cast<unsigned char>(c) < 32 || std::string("/\\:*?\"<>|").find(c) != std::string::npos) return false;
    return true;
}

// Whether path, with every link resolved, still lies on the unit (a folder that is a link
// out of the unit is refused).
bool auf_der_einheit(const std::string& root, const std::string& path) {
    // weakly_canonical also takes a path whose last parts do not exist yet, so a new file can be
    // checked before it is written.
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::string rs = r.string(), ps = p.string();
    // The character after the root must be a slash, or /media/unit2 would count as lying inside
    // /media/unit.
    return ps == rs || (ps.size() > rs.size() && ps.compare(0, rs.size(), rs) == 0 && ps[rs.size()] == '/');
}

bool endet_mit(const std::string& name, const char* endung) {
    const std::string e = endung;
    return name.size() > e.size() && platform::LCase(name.substr(name.size() - e.size())) == e;
}

} // namespace

MagDatei& mag_datei() {
    static MagDatei d;
    return d;
}

std::string MagDatei::zeile() {
    if (pos >= inhalt.size()) {
        // After a last line without a line end pos is one past the size; it is brought back here.
        // An empty result can also be an empty line, so a caller that must tell them apart asks
        // am_ende() first.
        pos = inhalt.size();
        return std::string();
    }
    size_t e = inhalt.find('\n', pos);
    if (e == std::string::npos) e = inhalt.size();
    std::string z = inhalt.substr(pos, e - pos);
    pos = e + 1;
    if (!z.empty() && z.back() == '\r') z.pop_back();
    return z;
}

std::string MagDatei::datenzeile() { return am_ende() ? std::string(mag_ende) : zeile(); }

void MagDatei::schreibe(const std::string& line) { aus += line + "\r\n"; }

void MagDatei::schliessen() {
    const bool war_schreiben = offen && schreiben;
    // What is needed is moved or copied out and the object reset before writing, so the file
    // counts as closed even when the write fails. A file open for reading is only reset.
    std::unique_ptr<platform::AtomicWriter> w = std::move(neu);
    const std::string p = pfad, daten = aus;
    *this = MagDatei();
    if (!war_schreiben || !w) return;
    w->write(daten);
    if (!w->commit()) formats::nicht_geschrieben(p);
}

std::string mag_usb_datei(const std::string& modus, const std::string& laufwerke) {
    const size_t k = std::string("WRT").find(modus.substr(0, 1));
    if (k == std::string::npos || laufwerke.empty()) return std::string();
    const Art& art = arten[k];
    const bool lesen = modus.substr(1) == "L";
    SelMagfile& s = selmagfile();
    s.drv_visible = true;
    s.Label1_left = 1080;
    s.drv.clear();
    for (char x : laufwerke) s.drv.push_back(std::string(1, x) + ":");
    const std::string gespeichert = app::ini_read("Main", "Drive_mag");
    // The drive used last is chosen again when it is among the present ones: with "EF" and a
    // stored "F" g is 1. Otherwise the first is taken.
    const size_t g = gespeichert.empty() ? std::string::npos : laufwerke.find(gespeichert.substr(0, 1));
    s.drv_Click(g == std::string::npos ? 0 : static_cast<int>(g));
    std::string root, ordner, datei;
    // Each round shows the form for the drive now chosen in it; the answer "$" or a refused
    // replacement starts another round, with folder and list worked out anew.
    for (;;) {
        const std::string drive = s.drv_text();
        root = laufwerk_wurzel(drive.empty() ? ' ' : drive[0]);
        ordner.clear();
        std::string sprache = platform::pfad_nocase(platform::pfad_nocase(root, "USBTRANS"), "language.dat");
        std::string inhalt;
        if (!root.empty() && platform::file_exists(sprache) && platform::read_file(sprache, inhalt)) {
            for (const std::string& z : zeilen(inhalt)) {
                const size_t gl = z.find('=');
                if (gl != std::string::npos && z.substr(0, gl) == art.schluessel) {
                    ordner = z.substr(gl + 1);
                    break;
                }
            }
        }
        for (char& c : ordner)
            if (c == '\\') c = '/';
        // Backslashes had to become slashes first, because the check splits at slashes only. A
        // missing language.dat leaves ordner empty, which is refused too, so the built-in folder
        // is used.
        if (!ordner_zulaessig(ordner)) ordner = art.ordner;
        std::string pfad = root;
        size_t start = 0;
        while (start <= ordner.size()) {
            size_t e = ordner.find('/', start);
            if (e == std::string::npos) e = ordner.size();
            pfad = platform::pfad_nocase(pfad, ordner.substr(start, e - start));
            start = e + 1;
        }
        ordner = pfad;
        // A folder that leads off the unit is not listed; reading then ends with the message for
        // an empty list.
        const bool sicher = !root.empty() && auf_der_einheit(root, ordner);
        s.Label1 = app::res_txt(lesen ? txt_lesen : txt_schreiben, "Magellan", ordner + "/");
        s.caption = app::res_txt(txt_titel, "Magellan");
        s.List1.clear();
        if (sicher && platform::folder_exists(ordner)) {
            const std::vector<platform::DirEntry> eintraege = platform::list_dir(ordner);
            for (const char* endung : {art.endung, art.endung2}) {
                if (!endung) continue;
                for (const platform::DirEntry& e : eintraege)
                    if (e.is_file && !e.is_symlink && endet_mit(e.name, endung)) s.List1.push_back(e.name);
            }
        }
        s.List1_erster_gewaehlt();
        s.filnam_visible = !lesen;
        if (lesen && s.List1.empty()) {
            platform::MsgBox(app::res_txt(txt_keine, "GPS"), platform::vbCritical);
            return std::string();
        }
        s.multi = "1";
        s.visible = true;
        s.Form_Activate();
        // The installed function must return only once the user has chosen, because filnam is read
        // right after it.
        if (selmagfile_zeigen()) selmagfile_zeigen()();
        s.visible = false;
        if (s.filnam == "$") continue;
        const std::string name = platform::Trim(s.filnam);
        if (name.empty()) return std::string();
        // The unit's file system does not tell letter cases apart: a name typed in another
        // case is the unit's file of that name.
        datei = name_zulaessig(name) ? platform::pfad_nocase(ordner, name) : std::string();
        if (datei.empty() || !auf_der_einheit(root, datei)) {
            platform::MsgBox(app::res_txt(txt_name_unzulaessig, name), platform::vbCritical);
            return std::string();
        }
        // A file of the unit holds what the list may not: it is replaced only after the
        // question, and without that the choice is shown again.
        if (lesen || datei_ersetzen_erlaubt(datei)) break;
    }
    // Stored only after a file was accepted, so a cancelled choice leaves the remembered drive as
    // it was.
    app::ini_write("Main", "Drive_mag", s.drv_text().substr(0, 1));
    std::string kennung;
    const std::string id_datei = platform::pfad_nocase(platform::pfad_nocase(root, "USBTRANS"), "unit_id.dat");
    std::string id_inhalt;
    if (platform::file_exists(id_datei) && platform::read_file(id_datei, id_inhalt)) {
        const std::vector<std::string> z = zeilen(id_inhalt);
        if (!z.empty()) kennung = z[0];
    }
    MagDatei& d = mag_datei();
    d = MagDatei();
    if (lesen) {
        if (!platform::file_exists(datei) || !platform::read_file(datei, d.inhalt)) return std::string();
        d.offen = true;
        d.pfad = datei;
        // A format line is skipped; one that differs, spaces aside, brings a message but reading
        // goes on. Any other first line is already data, so pos goes back to 0.
        const std::string erste = d.zeile();
        if (erste.rfind("$PMGNFMT", 0) == 0) {
            if (platform::Replace(erste, " ", "") != art.format) platform::MsgBox(app::res_txt(txt_format), platform::vbCritical);
        } else {
            d.pos = 0;
        }
    } else {
        // Begun at once, so that a folder that cannot take the file, or a file that may not be
        // written, shows before the transfer begins; the unit's file stays as it is until the
        // lines are written, when the file is closed.
        d.neu = std::make_unique<platform::AtomicWriter>(datei);
        if (!d.neu->ok()) {
            d = MagDatei();
            formats::nicht_geschrieben(datei);
        }
        d.aus = std::string(art.format) + "\r\n";
        d.offen = true;
        d.schreiben = true;
        d.pfad = datei;
    }
    if (kennung.empty()) kennung = "unknown";
    trace_leer();
    const double sek = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    trace_zeile(QTime::currentTime().toString("HH:mm:ss").toStdString() + " " + platform::Format(sek, "0.00", '.') +
                " " + modus.substr(1) + " " + std::to_string(k + 1) + " " + laufwerke);
    return kennung;
}

std::string mag_upload_beginnen(const std::string& modus) {
    app::op_anz(app::res_txt(2658));
    const std::string id = garmin_ident(0);
    if (id.empty()) {
        app::op2_anz(app::res_txt(1110));
        return id;
    }
    // On a drive garmin_ident's result serves as the drive letters; the identification returned is
    // then the one mag_usb_datei finds, or empty when the user cancels.
    if (app::state().gps_port == 100) return mag_usb_datei(modus, id);
    mag_handon();
    return id;
}

void mag_upload_beenden() {
    // The end line must come before schliessen(), which writes what has been collected. On the
    // link HANDOFF is sent without waiting for an answer.
    if (app::state().gps_port == 100) {
        mag_datei().schreibe(mag_ende);
        mag_datei().schliessen();
    } else {
        mag_comm("CMD,HANDOFF", "");
    }
}

} // namespace gps
