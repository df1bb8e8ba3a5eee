/*
 * Keeps the file-type tables of the four waypoint and track modes and works out everything the
 * dialog derives from them as plain strings. A table literal is the single source: its second word
 * becomes the format key, and the text from the first "*" on becomes the browse filter and the
 * extensions for completing a typed name. Format order, options and recently used files pass
 * through the settings file as text, and the readers here tolerate missing or unusable parts. The
 * recent-files list belongs to the caller, who fills it with mru_lesen and hands it to
 * mru_schreiben.
 */
#include "ui/dialogs/selfil_formats.h"

#include <optional>

#include "app/helpers.h"
#include "app/ini.h"
#include "draw/karte_cal.h"
#include "platform/text.h"

namespace ui {

namespace {

using platform::LCase;

// An entry is identified by its place, counted from 1, and the stored format order holds these
// numbers. Inserting or moving a line therefore changes what an order already stored means; a line
// added at the end does not.
const std::vector<std::string> tabelle_W_O = {
    "IMPORT Fugawi Text *.txt",
    "IMPORT Gardown *.gd",
    "IMPORT Garlink *.swp",
    "IMPORT OziExplorer *.wpt;*.rte",
    "IMPORT PCX5 *.wpt;*.prx;*.rte;*.grm",
    "IMPORT Waypoint+ Text *.txt",
    "IMPORT StreetAtlas 7.0 *.txt",
    "IMPORT Mapsource *.txt",
    "IMPORT Atlas GIS *.bna",
    "IMPORT GeogridViewer *.ovl;*.coo",
    "IMPORT TerrainNavigator *.mxf;*.rxf",
    "IMPORT Geocaching *.loc",
    "IMPORT GPS eXchange format *.gpx",
    "IMPORT Google Earth *.kml",
    "PELmoro Waypoints Backup *.wpb",
    "IMPORT PELmoro Text *.txt",
};

// Numbered independently of the import table: Atlas GIS is 8 here and 9 in tabelle_W_O. That is
// why the order is stored per mode.
const std::vector<std::string> tabelle_W_C = {
    "EXPORT Fugawi Text *.txt",
    "EXPORT Gardown *.gd",
    "EXPORT Garlink *.swp",
    "EXPORT OziExplorer *.wpt;*.rte",
    "EXPORT PCX5 *.wpt;*.rte",
    "EXPORT Waypoint+ Text *.txt",
    "EXPORT StreetAtlas 7.0 *.txt",
    "EXPORT Atlas GIS *.bna",
    "EXPORT GeogridViewer *.ovl",
    "EXPORT TerrainNavigator *.mxf;*.rxf",
    "EXPORT GPS eXchange format *.gpx",
    "EXPORT Google Earth *.kml",
    "EXPORT PELmoro Text *.txt",
};

// Each track format once: the backup type of the own track file stands once, after NMEA (an
// order stored with an 18th entry, which repeated it, drops that number).
const std::vector<std::string> tabelle_T_O = {
    "IMPORT Fugawi Text *.txt",
    "IMPORT Gardown *.gd",
    "IMPORT Garlink Track *.twp",
    "IMPORT OziExplorer *.plt",
    "IMPORT PCX5 Track *.trk",
    "IMPORT Waypoint+ Text *.txt",
    "IMPORT StreetAtlas 7.0 *.txt",
    "IMPORT Mapsource *.txt",
    "IMPORT Atlas GIS *.bna",
    "IMPORT GeogridViewer *.ovl;*.coo",
    "IMPORT TerrainNavigator *.txf",
    "IMPORT GPS eXchange format *.gpx",
    "IMPORT Forerunner XML *.xml",
    "IMPORT Google Earth *.kml",
    "IMPORT NMEA *.nmea",
    "PELmoro Track Backup *.tb",
    "IMPORT PELmoro Text *.txt",
};

const std::vector<std::string> tabelle_T_C = {
    "EXPORT Fugawi Text *.txt",
    "EXPORT Gardown *.gd",
    "EXPORT Garlink *.twp",
    "EXPORT OziExplorer *.plt",
    "EXPORT PCX5 Track *.trk",
    "EXPORT Waypoint+ Text *.txt",
    "EXPORT StreetAtlas 7.0 *.txt",
    "EXPORT Atlas GIS *.bna",
    "EXPORT GeogridViewer *.ovl",
    "EXPORT TerrainNavigator *.txf",
    "EXPORT GPS eXchange format *.gpx",
    "EXPORT Google Earth *.kml",
    "EXPORT PELmoro Text *.txt",
};

// K_O has no table either, so for maps selfil_anzahl gives 0 and selfil_eintrag an empty text.
const std::vector<std::string>* tabelle(const std::string& modus) {
    if (modus == "W_O") return &tabelle_W_O;
    if (modus == "W_C") return &tabelle_W_C;
    if (modus == "T_O") return &tabelle_T_O;
    if (modus == "T_C") return &tabelle_T_C;
    return nullptr;
}

// A token that is a whole decimal number, else nullopt.
std::optional<int> ganze_zahl(const std::string& t) {
    // Six digits at most keep the sum below well within an int. A sign is no digit, so "-1" gives
    // nullopt and callers that allow negatives strip the sign first.
    if (t.empty() || t.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string mit_blank(int n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// The folder of a path: the text before its last "/" ("/" for the root, "" when there is
// no "/").
std::string ordner_von(const std::string& pfad) {
    size_t p = pfad.rfind('/');
    if (p == std::string::npos) return std::string();
    return p == 0 ? std::string("/") : pfad.substr(0, p);
}

// Builds names such as "Last_W3". The number becomes a single character, so n must stay within 0
// to 9.
std::string mru_key(char art, int n) {
    return std::string("Last_") + art + static_cast<char>('0' + n);
}

} // namespace

char selfil_art(const std::string& modus) {
    if (modus == "W_O" || modus == "W_C") return 'W';
    if (modus == "T_O" || modus == "T_C") return 'T';
    if (modus == "K_O") return 'K';
    return 0;
}

bool selfil_speichern(const std::string& modus) {
    return modus == "W_C" || modus == "T_C";
}

int selfil_anzahl(const std::string& modus) {
    const auto* t = tabelle(modus);
    return t ? static_cast<int>(t->size()) : 0;
}

const std::string& selfil_eintrag(const std::string& modus, int n) {
    // Static because a reference is returned: it stays valid for a wrong mode or number too.
    static const std::string leer;
    const auto* t = tabelle(modus);
    if (!t || n < 1 || n > static_cast<int>(t->size())) return leer;
    return (*t)[static_cast<size_t>(n - 1)];
}

std::string selfil_eigener_typ(char art) {
    if (art == 'W') return "PELmoro Waypoints *.wp";
    if (art == 'T') return "PELmoro Track *.t";
    return "";
}

std::string selfil_extra(const std::string& modus, const std::string& user_form) {
    if (user_form == "corpscon") {
        if (modus == "W_O") return "IMPORT CORPSCON *.geo;*.utm";
        if (modus == "W_C") return "EXPORT CORPSCON *.geo;*.utm";
    }
    if (user_form == "3D" && modus == "T_C") return "EXPORT 3Dfield *.txt";
    return "";
}

std::string user_form_lesen() {
    std::string v = app::ini_read("Main", "user_form");
    if (!v.empty()) return v;
    // The "3D" derived from the older key has the same effect as a stored user_form of "3D":
    // selfil_extra then offers the 3Dfield entry when saving tracks.
    return app::ini_read("Main", "track_depth").empty() ? "none" : "3D";
}

std::string filter_anzeige(const std::string& text) {
    size_t p = text.find('*');
    if (p == std::string::npos) return text + "   *";
    // The blank in the literal stays, so four blanks stand before the "*" in the shown text of a
    // table entry.
    return text.substr(0, p) + "   " + text.substr(p);
}

std::string filter_muster(const std::string& text) {
    size_t p = text.find('*');
    return p == std::string::npos ? std::string("*") : text.substr(p);
}

std::vector<std::string> muster_endungen(const std::string& eintrag) {
    std::vector<std::string> out;
    size_t p = eintrag.find('*');
    if (p == std::string::npos) return out;
    std::string rest = eintrag.substr(p + 1);
    std::string teil;
    // The added ";" closes the last extension. "*.wpt;*.rte" is read as ".wpt;*.rte;": the first
    // ";" yields ".wpt", the "*" finds nothing collected and yields nothing, and the last ";"
    // yields ".rte".
    for (char c : rest + ";") {
        if (c == '*' || c == ';') {
            std::string t = platform::Trim(teil);
            if (!t.empty()) out.push_back(t);
            teil.clear();
        } else {
            teil += c;
        }
    }
    return out;
}

std::string format_schluessel(const std::string& eintrag) {
    // "IMPORT PCX5 Track *.trk" gives "PCX5", the same key as the export entry. The own waypoint
    // type and its backup both give "Waypoints", so the key alone does not tell those two apart.
    return app::get_token_n(eintrag, " ", 2);
}

bool eintrag_enthaelt(const std::string& eintrag, const std::string& wort) {
    return eintrag.find(wort) != std::string::npos;
}

std::string format_reihenfolge(const std::string& modus, int count) {
    if (!app::ini_read("Main", "File_order").empty()) app::ini_write("Main", "File_order", std::nullopt);
    std::string gespeichert = app::ini_read("Main", "File_order" + modus);
    // One mark per table entry, "0" until its number has been taken into the order.
    std::string benutzt(static_cast<size_t>(count > 0 ? count : 0), '0');
    std::string folge;
    std::string rest = gespeichert;
    while (!rest.empty()) {
        std::string t = app::get_token(rest, " ");
        auto n = ganze_zahl(t);
        // Numbers beyond the table are skipped rather than ending the loop, so the rest of a
        // stored order still counts.
        if (!n || *n < 1 || *n > count) continue;
        if (benutzt[static_cast<size_t>(*n - 1)] != '0') continue;
        benutzt[static_cast<size_t>(*n - 1)] = '1';
        folge += mit_blank(*n);
    }
    // Guarantees that each entry appears exactly once, whatever was stored. With a count of 4, a
    // stored "3 9 3 1" becomes " 3 1 2 4". The result is not written back here.
    for (int n = 1; n <= count; ++n)
        if (benutzt[static_cast<size_t>(n - 1)] == '0') folge += mit_blank(n);
    return folge;
}

std::vector<int> format_folge_zahlen(const std::string& folge) {
    std::vector<int> out;
    std::string rest = folge;
    while (!rest.empty()) {
        auto n = ganze_zahl(app::get_token(rest, " "));
        // Only drops what is not a number; range and duplicates are not checked, as
        // format_reihenfolge has already settled both for its own result.
        if (n) out.push_back(*n);
    }
    return out;
}

std::string format_folge_text(const std::vector<int>& item_nummern, int gewaehlt) {
    std::string out;
    // The chosen entry goes first so that it leads the list next time. Numbers {0, 3, 1, 99} with
    // index 2 chosen give " 1 3 99". The 99 of the entry for all formats does no harm, since
    // format_reihenfolge drops numbers above the count, and it also adds the entries a short list
    // left out.
    if (gewaehlt >= 0 && gewaehlt < static_cast<int>(item_nummern.size()) &&
        item_nummern[static_cast<size_t>(gewaehlt)] > 0)
        out += mit_blank(item_nummern[static_cast<size_t>(gewaehlt)]);
    for (size_t i = 0; i < item_nummern.size(); ++i) {
        if (static_cast<int>(i) == gewaehlt) continue;
        if (item_nummern[i] > 0) out += mit_blank(item_nummern[i]);
    }
    return out;
}

std::string file_opt_text(const FileOpt& o) {
    std::string out;
    for (int v : o) out += mit_blank(v);
    return out;
}

FileOpt file_opt_lesen(const std::string& wert) {
    // Starts with all five at 0, so a value with fewer tokens leaves the remaining options at
    // their first choice.
    FileOpt o{};
    std::string rest = wert;
    for (int& v : o) {
        std::string t = app::get_token(rest, " ");
        if (t.empty()) continue;
        bool neg = t[0] == '-';
        auto n = ganze_zahl(neg ? t.substr(1) : t);
        // A token that is not a number gives 0 but still uses up its position, so the options
        // after it keep their places.
        v = n ? (neg ? -*n : *n) : 0;
    }
    return o;
}

// The format key never holds a "|", so the last one separates it (a file name on Linux may
// hold a "|" of its own).
std::string mru_pfad(const std::string& eintrag) {
    size_t p = eintrag.rfind('|');
    return p == std::string::npos ? eintrag : eintrag.substr(0, p);
}

std::string mru_format(const std::string& eintrag) {
    size_t p = eintrag.rfind('|');
    return p == std::string::npos ? std::string() : eintrag.substr(p + 1);
}

MruListe mru_lesen(char art, bool ordnerwahl) {
    MruListe l{};
    for (int n = 0; n < 8; ++n) {
        std::string v = app::ini_read("Main", mru_key(art, n));
        // Reading ends at the first gap, which is why mru_schreiben must number its keys without
        // one.
        if (v.empty()) break;
        l[static_cast<size_t>(n)] = v;
    }
    if (ordnerwahl) {
        // One entry per folder: later entries of a folder already listed are dropped.
        MruListe k{};
        size_t m = 0;
        for (size_t i = 0; i < l.size() && !l[i].empty(); ++i) {
            std::string o = ordner_von(mru_pfad(l[i]));
            bool doppelt = false;
            for (size_t j = 0; j < m; ++j)
                if (ordner_von(mru_pfad(k[j])) == o) doppelt = true;
            // The first entry of a folder wins, and that is its newest. Files /a/x, /a/y and /b/z
            // leave /a/x and /b/z.
            if (!doppelt) k[m++] = l[i];
        }
        l = k;
    }
    return l;
}

void mru_schreiben(MruListe& liste, char art, const std::string& dateien, const std::string& key) {
    // Entries whose file is gone are dropped.
    for (std::string& e : liste)
        if (!e.empty() && !app::datei_existiert(mru_pfad(e))) e.clear();

    std::vector<std::string> files;
    {
        // Taken from the whole text up to its last "/", which works because only the first part
        // carries a folder; the names after a "|" are bare.
        const std::string ordner = ordner_von(dateien);
        std::string rest = dateien;
        size_t p = rest.find('|');
        // Without a "|" p is npos and substr returns the whole text, so a single file needs no
        // case of its own.
        files.push_back(rest.substr(0, p));
        while (p != std::string::npos) {
            rest = rest.substr(p + 1);
            p = rest.find('|');
            std::string name = rest.substr(0, p);
            if (!name.empty()) files.push_back(app::path_join(ordner, name));
        }
    }
    // Each file is put in front of the one before, so the last file of a multiple choice ends up
    // first in the list.
    for (const std::string& f : files) {
        if (f.empty()) continue;
        // Paths are compared exactly: names that differ in letter case are different files.
        size_t pos = 7;
        for (size_t i = 0; i < liste.size(); ++i) {
            if (liste[i].empty()) continue;
            const std::string a = mru_pfad(liste[i]);
            // A map counts as the same whatever its picture type: after /k/m.gif, choosing
            // /k/m.png replaces the entry instead of adding a second.
            bool gleich = art == 'K' ? ohne_endung(a) == ohne_endung(f) : a == f;
            if (gleich) {
                pos = i;
                break;
            }
        }
        // Moves the entries before pos down by one, overwriting slot pos. For a file found at 2, a
        // b c d becomes f a b d with f the renewed entry; for a new file pos is 7 and the last
        // slot is lost.
        for (size_t i = pos; i > 0; --i) liste[i] = liste[i - 1];
        liste[0] = f + "|" + key;
    }
    // Counts only filled entries, so the gaps left by vanished files are closed in the settings,
    // though the list in memory may still hold them.
    int n = 0;
    for (const std::string& e : liste)
        if (!e.empty()) app::ini_write("Main", mru_key(art, n++), e);
    // Removes keys left over from a longer list; otherwise mru_lesen would read them on as further
    // entries.
    for (; n < 8; ++n)
        if (!app::ini_read("Main", mru_key(art, n)).empty()) app::ini_write("Main", mru_key(art, n), std::nullopt);
}

std::string ohne_endung(const std::string& pfad) {
    size_t slash = pfad.rfind('/');
    size_t punkt = pfad.rfind('.');
    // Only the last "." counts: "a.b.wpt" becomes "a.b", while "/k.d/map" stays whole.
    if (punkt == std::string::npos || (slash != std::string::npos && punkt < slash)) return pfad;
    return pfad.substr(0, punkt);
}

std::string karte_bild_suchen(char art, const std::string& ordner, const std::string& filnam,
                              const std::string& eintrag) {
    std::string s = platform::Trim(app::path_join(ordner, filnam));
    if (art == 'K') {
        auto endung = [](const std::string& p) { return LCase(p.substr(ohne_endung(p).size())); };
        // A chosen calibration file stands for its picture: "/k/m.cal" is reduced to "/k/m", and
        // the picture is searched under that name.
        if (endung(s) == ".cal") s = ohne_endung(s);
        if (draw::ist_karte_bild(s)) return s;
        // The first picture type that exists, else the name stays one that does not.
        for (const char* ext : draw::karte_bild_endungen)
            if (app::datei_existiert(s + ext)) return s + ext;
        // This file need not exist, so a caller must still check the returned path.
        return s + ".gif";
    }
    const std::vector<std::string> muster = muster_endungen(eintrag);
    if (muster.empty()) return s;
    // Lower case serves the comparison only; the name keeps its typed letters. With "*.wpt;*.rte",
    // "TOUR.WPT" stays as it is, while "tour" and "tour.txt" both become "tour.wpt".
    const std::string klein = LCase(s);
    for (const std::string& m : muster) {
        if (klein.ends_with(LCase(m))) return s;
    }
    // Only a "." of the file name starts its extension, not one of a folder name.
    return ohne_endung(s) + muster.front();
}

std::string pfad_kuerzen(const std::string& text, const std::function<int(const std::string&)>& breite,
                         int max_width) {
    std::string s = text;
    bool gekuerzt = false;
    // The dots are measured from the start, so the result still fits once they are put in front.
    // Counting one unit per character with a limit of 12, "/home/a/b.wpt" loses "/" and then
    // "home/", giving "...a/b.wpt".
    while (breite(s + "...") > max_width) {
        size_t p = s.find('/');
        // The file name itself is never cut, so a long one can come back wider than max_width.
        if (p == std::string::npos) break;
        s = s.substr(p + 1);
        gekuerzt = true;
    }
    return gekuerzt ? "..." + s : s;
}

std::string pfad_nul_ersetzen(std::string pfad) {
    bool erster = true;
    for (char& c : pfad) {
        if (c != '\0') continue;
        // "/m", "a.wpt" and "b.wpt" separated by NULs become "/m/a.wpt|b.wpt", the form
        // mru_schreiben takes apart again.
        c = erster ? '/' : '|';
        erster = false;
    }
    return pfad;
}

std::string ergebnis_buchstaben(char art, const AuswahlWerte& a, int knopf) {
    std::string out;
    if (art == 'W') {
        if (a.ausw_w) out += "W";
        // An "M" appears only directly after its "W" or "R", as its position alone says which of
        // the two it belongs to. With all four set and the append button the result is "WMRMA".
        if (a.ausw_wm & a.ausw_w) out += "M";
        if (a.ausw_r) out += "R";
        if (a.ausw_rm & a.ausw_r) out += "M";
    } else if (art == 'T') {
        if (a.ausw_b) out = "B";
    }
    if (knopf == 2) out += "A";
    if (knopf == 3) out += "U";
    return out;
}

} // namespace ui
