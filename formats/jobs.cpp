/*
 * Runs one waypoint and route file job at a time, reading into the model's lists or writing from
 * them. The format key in the model state picks an entry from a table, and the entry's section
 * function does the parsing or writing. A section receives a job record and calls back into the
 * helpers here to hand over records, choose rows, show progress and close the job. The job drivers
 * set up the shared state beforehand and catch standard exceptions, so that flags, hourglass and
 * busy marker are put back even after a failed section. Progress timing and the cancel request
 * live in the application's job state, which reading and writing share.
 */
#include "formats/jobs.h"

#include <algorithm>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/bna.h"
#include "formats/corpscon.h"
#include "formats/fugawi.h"
#include "formats/gardown.h"
#include "formats/garlink.h"
#include "formats/geocaching.h"
#include "formats/geogrid.h"
#include "formats/gpx.h"
#include "formats/kml_wp.h"
#include "formats/mapsource.h"
#include "formats/ozi.h"
#include "formats/pcx5.h"
#include "formats/route_append.h"
#include "formats/streetatlas.h"
#include "formats/terrain.h"
#include "formats/txt_file.h"
#include "formats/waypoint_plus.h"
#include "formats/wp_file.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"

namespace formats {

// Tests for a run of adjacent letters, not for single flags: "WMR" contains "WM" and "R" but not
// "RM". A test for "W" is therefore also true for "WM", so callers that mean all waypoints must
// rule out "WM" as well.
bool buchst_hat(const std::string& buchst, const char* lauf) {
    return buchst.find(lauf) != std::string::npos;
}

namespace {

constexpr int txt_nicht_geschrieben = 10130; // "#: the file could not be written"

// Every format section by key, in the reading job's order. A key whose sections are not
// built yet has empty entries and takes the unknown-format path.
std::vector<FormatEintrag> make_table() {
    auto e = [](const char* key, LeseSektion l, SchreibSektion s, bool fremd) {
        return FormatEintrag{key, std::move(l), std::move(s), fremd};
    };
    // An entry with {} in place of a section holds an empty function. The job drivers test for
    // that and show message 2480 instead of calling it.
    return {
        e("Waypoints", wp_file_lesen, wp_file_schreiben, false),
        e("PELmoro", txt_lesen, txt_schreiben, false),
        e("GPS", gpx_lesen, gpx_schreiben, false),
        e("Google", kml_wp_lesen, kml_wp_schreiben, false),
        e("OziExplorer", ozi_lesen, ozi_schreiben, false),
        e("Mapsource", mapsource_lesen, {}, true),
        e("Waypoint+", wpplus_lesen, wpplus_schreiben, true),
        e("Fugawi", fugawi_lesen, fugawi_schreiben, true),
        e("StreetAtlas", streetatlas_lesen, streetatlas_schreiben, true),
        e("PCX5", pcx5_lesen, pcx5_schreiben, true),
        e("TerrainNavigator", terrain_lesen, terrain_schreiben, true),
        e("Geocaching", geocaching_lesen, {}, false),
        e("GeogridViewer", geogrid_lesen, geogrid_schreiben, true),
        e("Garlink", garlink_lesen, garlink_schreiben, true),
        e("Gardown", gardown_lesen, gardown_schreiben, true),
        e("Atlas", bna_lesen, bna_schreiben, true),
        e("CORPSCON", corpscon_lesen, corpscon_schreiben, true),
    };
}

// Built on first use, so it does not depend on the order in which static objects are initialised.
// Lookups and registrations share this one vector.
std::vector<FormatEintrag>& table() {
    static std::vector<FormatEintrag> t = make_table();
    return t;
}

// The status window's count of the waypoints and routes read.
void lese_anzahl_zeigen(const LeseJob& job) {
    app::op2_anz(lese_anzahl_text(job));
}

// The reading job's steps after every section that ran its closing.
void lese_gemeinsamer_abschluss() {
    model::routes_check();
    model::wp_count_show();
    if (model::standin().form1.sort == 10) {
        // The sort runs with the count text saved and put back afterwards, so whatever it shows
        // there does not replace the result of the read.
        const std::string anz = app::job_windows().anz_text();
        model::wayp_sort_do(4);
        app::op_anz(anz);
    }
    model::route_list_zeich();
}

} // namespace

// Due when nothing has been noted yet, when a second or more has passed, or when the clock reads
// less than the noted time. With 100.2 noted, 100.9 is too early and 101.5 is due; after the clock
// has jumped back to 3 it is due too, otherwise progress would stall until the clock caught up.
bool fortschritt_faellig() {
    const double z = app::jobs().fortschritt_zeit;
    const double jetzt = platform::Timer();
    return z == 0 || jetzt - z >= 1 || jetzt < z;
}

void fortschritt_merken() {
    double jetzt = platform::Timer();
    if (jetzt == 0) jetzt = 1e-9; // 0 stands for "never"
    app::jobs().fortschritt_zeit = jetzt;
}

// An unknown control name gives 0 and no error, so a misspelt name looks like the choice with
// index 0.
int16_t OptionenState::ListIndex(const std::string& control) const {
    if (control == "Trenn") return Trenn;
    if (control == "Zeitf") return Zeitf;
    if (control == "naml") return naml;
    if (control == "posform") return posform;
    return 0;
}

FormatsState& state() {
    static FormatsState s;
    return s;
}

void reset_state() {
    state() = FormatsState{};
}

// An open window's own options win over the stored ones. Without a file window, the stored copy is
// refreshed from the application state on each call, so changes made directly to that copy are
// lost at the next call.
Optionen& optionen(bool geraet) {
    FormatsState& s = state();
    if (geraet) return s.selwp_fenster ? *s.selwp_fenster : s.selwp;
    if (s.selfil_fenster) return *s.selfil_fenster;
    // The file dialog leaves its list choices in the application state when it closes.
    const app::AppState::SelfilOptionen& o = app::state().selfil;
    s.selfil.Trenn = o.Trenn;
    s.selfil.Zeitf = o.Zeitf;
    s.selfil.naml = o.naml;
    s.selfil.posform = o.posform;
    return s.selfil;
}

const std::vector<FormatEintrag>& format_tabelle() {
    return table();
}

FormatEintrag register_format(const FormatEintrag& e) {
    return tabelle_eintragen(table(), e);
}

const FormatEintrag* format_eintrag(const std::string& key) {
    return tabellen_eintrag(table(), key);
}

// Non-negative numbers get a leading blank where the sign would stand: 5 becomes " 5" and -3 stays
// "-3".
std::string zahl(int64_t n) {
    return (n >= 0 ? " " : "") + std::to_string(n);
}

void sanduhr(bool an) {
    if (model::standin().hourglass) model::standin().hourglass(an);
}

// The position format is stored even when k lies outside the table of default datums. The datum
// changes only if the default name is not empty and occurs in the datum list; otherwise the
// current one stays.
void form1_posform_setzen(int16_t k) {
    geo::GeoState& g = geo::state();
    g.posform = k;
    if (k >= 0 && static_cast<size_t>(k) < g.datum_vorgabe.size()) {
        const std::string& name = g.datum_vorgabe[static_cast<size_t>(k)];
        for (size_t d = 0; d < g.datum_liste.size(); ++d) {
            if (!name.empty() && g.datum_liste[d] == name) {
                g.datum = static_cast<int16_t>(d);
                break;
            }
        }
    }
}

// --- The reading job ---

namespace {
// Number of the read in progress, 0 between reads. It is drawn from a separate counter that only
// goes up, so a value remembered from an earlier read does not match a later one.
uint64_t& laufende_lese_job_nummer() {
    static uint64_t n = 0;
    return n;
}
uint64_t& letzte_lese_job_nummer() {
    static uint64_t n = 0;
    return n;
}
} // namespace

uint64_t lese_job_nummer() {
    return laufende_lese_job_nummer();
}

void D_W_Lesen(std::string buchst) {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    LeseJob job;
    job.buchst = std::move(buchst);
    // wayp_max is the last index, so -1 means an empty list and 0 means one waypoint. A list that
    // already had rows counts as changed from the start and gets import mode -3, an empty one gets
    // -1.
    job.liste_war_voll = m.wayp_max >= 0;
    m.wayp_geaendert = job.liste_war_voll;
    job.import_modus = job.liste_war_voll ? -3 : -1;
    job.datum_alt = geo::state().datum;
    job.posform_alt = geo::state().posform;
    job.symbolsatz_alt = a.gps_symbolsatz;
    job.route_max_vorher = m.route_max;
    model::standin().datei_job_aktiv = 2;
    laufende_lese_job_nummer() = ++letzte_lese_job_nummer();

    try {
        const FormatEintrag* e = format_eintrag(m.wayp_format);
        LeseEnde ende = LeseEnde::geschlossen;
        if (e && e->lesen) {
            if (e->symbolsatz_null) a.gps_symbolsatz = 0;
            // Works on a copy of the function, because registering a format can move the table's
            // entries and leave e dangling. For the same reason e must not be used after the
            // section has run.
            const LeseSektion sektion = e->lesen; // the section may register others meanwhile
            ende = sektion(job);
            // Sections hand their last route over after their closing: the count then shows it.
            if (job.routen_gezeigt >= 0 && job.routen_gezeigt != routen_gelesen(job)) lese_anzahl_zeigen(job);
        } else {
            platform::MsgBox(app::res_txt(2480, a.job_datei), platform::vbCritical);
        }
        // Skipped when the section throws or reports another ending, so the checks, the sort and
        // the redraw follow only a completed closing.
        if (ende == LeseEnde::geschlossen) lese_gemeinsamer_abschluss();
    } catch (const std::exception& ex) {
        platform::report_error(ex, "D_W_Lesen");
    }

    // Final steps, whatever happened.
    laufende_lese_job_nummer() = 0;
    // Undoes the symbol set change made before the section ran, or any made by the section itself.
    a.gps_symbolsatz = job.symbolsatz_alt;
    model::standin().datei_job_aktiv = 0;
    state().waypl_sperre = false;
    sanduhr(false);
    // The file name stays when the section found tracks in the file; in the other cases it is
    // cleared.
    if (!job.datei_hat_tracks) a.job_datei.clear();
}

// Two parallel lists with "$" after each name: the nth old name belongs to the nth new one.
// Renaming A to B and then C to D gives "A$C$" and "B$D$", so both must always grow together.
void umbenennung_merken(const std::string& alt, const std::string& neu) {
    app::JobState& j = app::jobs();
    j.umbenannt_alt += alt + "$";
    j.umbenannt_neu += neu + "$";
}

void wp_uebergeben(LeseJob& job, int16_t modus, bool merken) {
    if (app::erster_datensatz_offen()) {
        // The first waypoint of a read from the receiver's files: only now may the read empty
        // the list for it, and in a list emptied so the new rows are not marked.
        app::erster_datensatz();
        model::ModelState& m = model::state();
        // The job began with a filled list, but the list is empty now. The job switches to the
        // values it would have had with an empty list at the start, including the mode already
        // passed in for this waypoint.
        if (job.liste_war_voll && m.wayp_max < 0) {
            job.liste_war_voll = false;
            job.import_modus = -1;
            m.wayp_geaendert = false;
            if (modus == -3) modus = -1;
        }
    }
    ++job.wp_anz;
    // The import may change the name in job.wp, so the old one is kept to detect a rename by
    // comparison.
    const std::string alt = job.wp.name;
    model::wayp_import(job.wp, modus);
    if (merken && job.wp.name != alt) umbenennung_merken(alt, job.wp.name);
}

void rt_uebergeben(LeseJob& job, bool umbenennen) {
    route_anhaengen(job.rt, umbenennen);
}

// Both values are last indexes, so their difference is the number added: from -1 to 2 makes 3
// routes. The floor at 0 covers a route list that became shorter during the read.
int32_t routen_gelesen(const LeseJob& job) {
    return std::max(model::state().route_max - job.route_max_vorher, 0);
}

std::string lese_anzahl_text(const LeseJob& job) {
    return app::res_txt(2530, zahl(job.wp_anz), zahl(routen_gelesen(job)));
}

// Returns true when the section must stop. The cancel request is looked at only when a step is
// due, so calls in between return false even if one is pending. With abbruch_text 0 the stop
// happens without a message.
bool lese_schritt(double pos, double total, const std::function<std::string()>& anz, int abbruch_text) {
    if (!fortschritt_faellig()) return false;
    fortschritt_merken();
    if (total > 0) app::op_balken(static_cast<float>(pos / total));
    if (anz) app::op_anz(anz());
    platform::DoEvents();
    if (app::jobs().job_abbruch != 0) {
        if (abbruch_text != 0) platform::MsgBox(app::res_txt(abbruch_text), platform::vbCritical);
        return true;
    }
    return false;
}

bool lese_fortschritt(LeseJob& job, double pos) {
    if (job.wp_anz <= 1) return lese_schritt(pos, job.total, nullptr);
    return lese_schritt(pos, job.total,
                        [&job] { return lese_anzahl_text(job); });
}

void lese_beginn(LeseJob& job) {
    sanduhr(true);
    state().waypl_sperre = true;
}

// The shown route count is stored first, so that the driver can tell whether the section added
// routes after this closing and refresh the display. The list lock is released last, once the
// current waypoint points at the first row.
void lese_abschluss(LeseJob& job, int16_t schluss_modus) {
    job.routen_gezeigt = routen_gelesen(job);
    lese_anzahl_zeigen(job);
    sanduhr(false);
    model::wayp_import(job.wp, schluss_modus);
    app::op2_anz2(job.wp.comment);
    model::ModelState& m = model::state();
    if (m.wayp_max >= 0) m.wayp_akt = model::lv_wp_index(0);
    state().waypl_sperre = false;
}

// --- The writing job ---

void D_W_Schreiben(const std::string& buchst, bool geraet) {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    SchreibJob job;
    job.buchst = buchst;
    job.geraet = geraet;
    job.fenster = &optionen(geraet);
    job.datum_alt = geo::state().datum;
    job.posform_alt = geo::state().posform;
    if (buchst_hat(buchst, "R")) {
        // Gathers the keys of the chosen routes before the section starts, both as one string and
        // as a set. The row choice looks up the set to include waypoints that a written route
        // needs.
        job.routen_keys = "$";
        for (int32_t i = 0; i <= m.route_max && static_cast<size_t>(i) < m.route.size(); ++i) {
            if (!route_gewaehlt(job, i)) continue;
            const std::string& keys = m.route[static_cast<size_t>(i)].keys;
            job.routen_keys += keys;
            for (const std::string& k : model::dollar_items(keys)) job.routen_key_set.insert(k);
        }
    }
    model::standin().datei_job_aktiv = 2;
    // Cleared before the section runs and set again only after a successful write, so a failed or
    // cancelled job leaves it false.
    app::jobs().datei_geschrieben = false;

    try {
        const FormatEintrag* e = format_eintrag(m.wayp_format);
        if (e && e->schreiben) {
            const SchreibSektion sektion = e->schreiben;
            sektion(job);
        } else {
            platform::MsgBox(app::res_txt(2480, a.job_datei), platform::vbCritical);
        }
    } catch (const std::exception& ex) {
        schreib_fehler(ex, "D_W_Schreiben");
    }
    sanduhr(false);
    model::standin().datei_job_aktiv = 0;
}

// Turns a list row into a waypoint index, or -1 if the row is not to be written. "W" without "M"
// takes each valid row and "WM" the selected ones. With mit_routenpunkten set, "WMR" also takes
// unselected rows whose key belongs to a chosen route.
int32_t zeile_gewaehlt(const SchreibJob& job, int32_t row, bool mit_routenpunkten) {
    const std::string& b = job.buchst;
    const int32_t i = model::lv_wp_index(row);
    if (i < 0 || i > model::state().wayp_max) return -1; // a row without its waypoint
    if (buchst_hat(b, "W") && !buchst_hat(b, "WM")) return i;
    if (buchst_hat(b, "WM") && model::lv_selected(row)) return i;
    if (mit_routenpunkten && buchst_hat(b, "R") && job.routen_key_set.count(model::wayp_key(i)))
        return i;
    return -1;
}

// "R" alone takes each route. "RM" needs the option window's list and takes only routes selected
// there; an index beyond that list counts as not selected.
bool route_gewaehlt(const SchreibJob& job, int32_t i) {
    if (!buchst_hat(job.buchst, "R")) return false;
    if (!buchst_hat(job.buchst, "RM")) return true;
    return job.fenster && i <= job.fenster->routen_m_ListCount() - 1 &&
           job.fenster->routen_m_Selected(i);
}

// Display updates are limited in rate except on the last row, which brings the bar to the end.
// Unlike the reading step, the cancel request is checked on every call, so writing stops at the
// next row.
bool schreib_fortschritt(SchreibJob& job, int32_t row) {
    const int32_t wayp_max = model::state().wayp_max;
    if (fortschritt_faellig() || row == wayp_max) {
        fortschritt_merken();
        if (wayp_max > 0) app::op_balken(static_cast<float>(row) / static_cast<float>(wayp_max));
        if (job.wp_anz > 1) app::op_anz(app::res_txt(2570, zahl(job.wp_anz)));
        platform::DoEvents();
    }
    if (app::jobs().job_abbruch != 0) {
        platform::MsgBox(app::res_txt(2500), platform::vbCritical);
        return true;
    }
    return false;
}

// With eigene_regel, only a complete "WR" save without a cancel clears the changed mark and
// reports "OK"; a partial save leaves both as they were. Without it, "OK" is set regardless and
// the changed mark is not touched.
void schreib_abschluss(SchreibJob& job, bool eigene_regel) {
    app::op2_anz(app::res_txt(2580, zahl(job.wp_anz), zahl(job.rt_anz)));
    sanduhr(false);
    if (!eigene_regel) {
        app::jobs().akt = "OK";
    } else if (job.buchst == "WR" && app::jobs().job_abbruch == 0) {
        model::state().wayp_geaendert = false;
        app::jobs().akt = "OK";
    }
}

// The failure path leaves by exception, so the written flag is set only once the data is in place.
void datei_schreiben(const std::string& path, const std::string& data) {
    if (!platform::write_file_atomic(path, data, sicherung_fuer(path))) nicht_geschrieben(path);
    app::jobs().datei_geschrieben = true;
}

std::string sicherung_fuer(const std::string& path) {
    return app::state().job_ersetzen ? app::file_backup(path) : std::string();
}

// True only for an existing file that the job is not replacing; a missing file is started afresh.
bool datei_fortsetzen(const std::string& path) {
    return !app::state().job_ersetzen && platform::file_exists(path);
}

void datei_uebernehmen(platform::AtomicWriter& w, const std::string& path) {
    if (!w.commit()) nicht_geschrieben(path);
    app::jobs().datei_geschrieben = true;
}

void nicht_geschrieben(const std::string& path) {
    throw platform::Error(app::res_txt(txt_nicht_geschrieben, path));
}

// Empties the status texts before reporting, so no count from the failed job stays visible. The
// status window is then hidden, unless it still carries a hint text.
void schreib_fehler(const std::exception& ex, const char* proc) {
    app::op_anz("");
    app::op2_anz("");
    app::op2_anz2("");
    platform::report_error(ex, proc);
    app::JobWindows& w = app::job_windows();
    if (w.op2_visible() && w.op2_hinweis_text().empty()) w.op2_hide();
}

} // namespace formats
