#pragma once
// The waypoint file jobs of the operations window: the reading job D_W_Lesen and the writing
// job D_W_Schreiben. Each job is one frame (head, dispatch, common closing and final steps)
// around one section per format key; the sections of all formats stand in one table by key
// (format_tabelle), each behind the same small signature. A section carries out the frame's
// protocol itself with the helpers below (progress, abort, closing), so no section repeats
// the frame.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/waypoints.h"

namespace platform {
class AtomicWriter;
}

namespace formats {

// --- The options window of the writing job ---

// What the writing sections read of the options window by control name: the file dialog
// selfil, or the transfer selection window selwp when a receiver's GPX folder is written.
class Optionen {
public:
    virtual ~Optionen() = default;
    // The route list routen_m: entry i stands for route i.
    virtual int32_t routen_m_ListCount() const = 0;
    virtual bool routen_m_Selected(int32_t i) const = 0;
    // The list index of the combo box of that name ("Trenn", "Zeitf", "naml", "posform");
    // 0 for a control the window does not have.
    virtual int16_t ListIndex(const std::string& control) const = 0;
};

// The options as plain state, as the windows leave them when they close.
struct OptionenState : Optionen {
    std::vector<bool> routen_m;   // one entry per route, true when selected
    int16_t Trenn = 0;
    int16_t Zeitf = 0;
    int16_t naml = 0;
    int16_t posform = 0;
    int32_t routen_m_ListCount() const override { return static_cast<int32_t>(routen_m.size()); }
    bool routen_m_Selected(int32_t i) const override {
        return i >= 0 && i < routen_m_ListCount() && routen_m[static_cast<size_t>(i)];
    }
    int16_t ListIndex(const std::string& control) const override;
};

// --- Shared state of the file jobs ---

struct FormatsState {
    // True while a reading section adds rows: the main window's list view ignores its own
    // item events meanwhile.
    bool waypl_sperre = false;
    // The options windows as plain state: the file dialog selfil (its route list; its
    // combo boxes are taken from app::state().selfil) and the transfer selection selwp.
    // A window may install itself instead (selfil_fenster, selwp_fenster).
    OptionenState selfil;
    OptionenState selwp;
    Optionen* selfil_fenster = nullptr;
    Optionen* selwp_fenster = nullptr;
};

FormatsState& state();
void reset_state();

// The options window for the device flag (false selfil, true selwp).
Optionen& optionen(bool geraet);

// True when the selection letters of a job hold the given run ("R", or "RM" for the marked
// routes only).
bool buchst_hat(const std::string& buchst, const char* lauf);

// --- The reading job ---

// What a reading section receives from the frame and hands back.
struct LeseJob {
    std::string buchst;           // the selection letters (only GPX looks at them)
    bool liste_war_voll = false;  // the list held a waypoint at the start
    int16_t import_modus = -1;    // single-record import mode: -3 list was full, else -1
    int16_t datum_alt = -1;       // kept list indexes of Form1.Datum and Form1.posform
    int16_t posform_alt = -1;
    int16_t symbolsatz_alt = 0;   // kept gps_symbolsatz
    bool datei_hat_tracks = false;// set by a section whose file also holds tracks
    int32_t wp_anz = 0;           // waypoints counted by the section
    int32_t route_max_vorher = -1;// route_max at the start: the routes read are its growth
    int32_t routen_gezeigt = -1;  // the routes lese_abschluss counted (-1: it did not run)
    model::wayp_io_rec wp;        // work records
    model::route_rec rt;
    double total = 0;             // the file length for the progress bar; 0 unknown
};

// How a reading section ended: after its closing (the frame then runs the common closing
// steps), or early because the file could not be read at its start (the frame runs only
// its final steps).
enum class LeseEnde { geschlossen, frueh };

using LeseSektion = std::function<LeseEnde(LeseJob&)>;

// --- The writing job ---

struct SchreibJob {
    std::string buchst;           // the selection letters
    bool geraet = false;          // the device flag
    Optionen* fenster = nullptr;  // the options window
    int16_t datum_alt = -1;       // kept list indexes of Form1.Datum and Form1.posform
    int16_t posform_alt = -1;
    std::string routen_keys;      // "$" and the key lists of the routes to write; "" without "R"
    std::unordered_set<std::string> routen_key_set; // the same keys, for the row test
    int32_t wp_anz = 0;           // written waypoints and routes
    int32_t rt_anz = 0;
};

using SchreibSektion = std::function<void(SchreibJob&)>;

// --- The dispatch table ---

struct FormatEintrag {
    std::string key;              // the format key, compared exactly
    LeseSektion lesen;            // empty: the key cannot be read
    SchreibSektion schreiben;     // empty: the key cannot be written
    // The reading section works with symbol set 0 (the foreign formats without the
    // receiver's symbol numbers); the frame sets it and puts the kept set back.
    bool symbolsatz_null = false;
};

// Every format section, in the order the reading job tests the keys.
const std::vector<FormatEintrag>& format_tabelle();
// Installs the sections of a key (a new key is added at the end) and returns the previous
// entry, so that tests can register a stub section and put the old one back.
FormatEintrag register_format(const FormatEintrag& e);
// The entry of a key, nullptr when there is none.
const FormatEintrag* format_eintrag(const std::string& key);

// --- The jobs ---

// Reads job_datei in the format wayp_format into the list and the routes.
void D_W_Lesen(std::string buchst);
// A number of the running reading job, different for every run; 0 while none runs.
uint64_t lese_job_nummer();
// Writes the chosen waypoints and routes into job_datei in the format wayp_format;
// app::jobs().akt reads "OK" afterwards when the section reports success.
void D_W_Schreiben(const std::string& buchst, bool geraet);

// --- Helpers of the reading sections ---

// Notes a waypoint the import renamed in the rename lists (name as read, name in the list).
void umbenennung_merken(const std::string& alt, const std::string& neu);
// Hands job.wp to wayp_import with modus after counting it; notes a rename when merken is
// true (the own formats, GPX, KML, MapSource).
void wp_uebergeben(LeseJob& job, int16_t modus, bool merken);
// Hands job.rt to route appending; umbenennen false when the section already gave the route
// the keys its points have in the list.
void rt_uebergeben(LeseJob& job, bool umbenennen = true);
// The routes the job added to the list so far (a route without keys is not added, so it is
// not counted).
int32_t routen_gelesen(const LeseJob& job);
// The count of the waypoints and routes read so far (text 2530).
std::string lese_anzahl_text(const LeseJob& job);
// The once-a-second progress point of a reading section: pos is the read position (of
// job.total). Returns true after an abort (text 2420 shown): the section stops reading.
bool lese_fortschritt(LeseJob& job, double pos);
// The once-a-second progress point of every reading job: the bar at pos of total (when total
// is above 0), the count text anz() in op (when given), pending events; true after an abort
// (the text abbruch_text shown, when it is not 0).
bool lese_schritt(double pos, double total, const std::function<std::string()>& anz, int abbruch_text = 2420);
// The section's start: the hourglass and waypl_sperre.
void lese_beginn(LeseJob& job);
// The section's closing with the import's closing mode (1 own formats and GPX, 2 others).
void lese_abschluss(LeseJob& job, int16_t schluss_modus);

// --- Helpers of the writing sections ---

// The waypoint index of list row i when the frame's rules choose it for the file, else -1.
// mit_routenpunkten: the section also writes the waypoints of the written routes.
int32_t zeile_gewaehlt(const SchreibJob& job, int32_t row, bool mit_routenpunkten);
// Whether route i is written (the letters hold "R", and "RM" chooses it).
bool route_gewaehlt(const SchreibJob& job, int32_t i);
// Progress after writing row; returns true after an abort (text 2500 shown).
bool schreib_fortschritt(SchreibJob& job, int32_t row);
// The section's closing, after its file was written completely: op2 shows text 2580 with the
// counts, the pointer returns to normal, and "OK" goes into app::jobs().akt. With
// eigene_regel (the own binary, own text, GPX and KML formats) "OK" is reported, and the list
// counts as saved, only for the letters "WR" without abort. A section whose file could not be
// written throws platform::Error instead, so that the frame reports it and no "OK" is given.
void schreib_abschluss(SchreibJob& job, bool eigene_regel);
// Writes data as the file path: to a temporary file renamed over the old one only after
// success, keeping the old one as its backup when the save asks for that (sicherung_fuer);
// throws platform::Error naming the file when that fails. Afterwards the job counts as having
// written its file.
void datei_schreiben(const std::string& path, const std::string& data);
// The backup name a writer gives its platform::AtomicWriter for path: the backup of the
// program's own file (app::file_backup) when the running save replaces it
// (app::AppState::job_ersetzen), else "" (no backup).
std::string sicherung_fuer(const std::string& path);
// Whether a writer that goes on from an existing file (the program's own formats append a
// block to it) finds one: the file exists and the running save does not replace it.
bool datei_fortsetzen(const std::string& path);
// Puts the file written through w in place of path (its commit); throws as nicht_geschrieben
// when that fails. Afterwards the job counts as having written its file.
void datei_uebernehmen(platform::AtomicWriter& w, const std::string& path);
// Throws the error of a file that could not be written: its path and the language file's
// words for it.
[[noreturn]] void nicht_geschrieben(const std::string& path);
// The end of a writing job that failed (of waypoints or of a track): the job window and the
// status window stop showing the count of what went into the file, which never reached it;
// then the error shows (its text, " in " and proc), and a status window left with nothing to
// say closes.
void schreib_fehler(const std::exception& ex, const char* proc);

// --- Shared helpers ---

// The dispatch tables by format key: the entry of a key (nullptr when there is none), and
// the entry of a key replaced or added at the end, returning the previous one (an entry with
// the key alone when it was new).
template <class Eintrag>
const Eintrag* tabellen_eintrag(const std::vector<Eintrag>& t, const std::string& key) {
    for (const Eintrag& e : t)
        if (e.key == key) return &e;
    return nullptr;
}
template <class Eintrag> Eintrag tabelle_eintragen(std::vector<Eintrag>& t, const Eintrag& e) {
    for (Eintrag& alt : t) {
        if (alt.key == e.key) {
            Eintrag vorher = alt;
            alt = e;
            return vorher;
        }
    }
    t.push_back(e);
    Eintrag neu{};
    neu.key = e.key;
    return neu;
}

// The progress point of the file jobs is due when a second has passed since the last one (or
// none was noted yet); fortschritt_merken notes the clock.
bool fortschritt_faellig();
void fortschritt_merken();

// A count as inserted into texts: a blank in the place of the sign.
std::string zahl(int64_t n);
// The hourglass pointer on (true) or back to normal.
void sanduhr(bool an);
// Form1.posform's list index set to k as its click does: the format's default datum is
// chosen in Form1.Datum too (when the datum list has it).
void form1_posform_setzen(int16_t k);

} // namespace formats
