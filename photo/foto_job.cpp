/*
 * Places the photos of the job FOT: foto() turns the parameter or state().job_fotos into file
 * names, and a Lauf takes each photo's time and searches its track point. In mode 'S' the names
 * wait in marken_ until the options dialog is answered; abschliessen() then moves them into the
 * track and may merge near ones. In mode 'W' each placed photo goes to the waypoint import at
 * once, and a closing import call ends the series. A changed search tolerance leads to one further
 * pass, so a pass first empties the marks and reports of the one before. The shared job_abbruch
 * stops the loop and keeps the caption from becoming "OK".
 */
#include "photo/foto_job.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "draw/current_point.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "photo/foto_zeit.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace photo {

namespace {

FotoJobNachbarn g_nachbarn;

constexpr int txt_gestoppt = 2656;
constexpr int txt_nicht_gefunden = 5794;
constexpr int txt_unsicher = 5795;
constexpr int txt_verarbeitet = 5797;
constexpr int txt_fotos_am_punkt = 5775;
constexpr int txt_platziert = 5772;
constexpr int txt_eins_platziert = 10172; // "1 photo placed on the track."
constexpr int txt_zusammen = 5778;
constexpr int txt_alle_ein_punkt = 5777;
constexpr int txt_grund_abstand = 9881;  // why uncertain: the points around lie far apart
constexpr int txt_grund_pause = 9882;    // why uncertain: a long pause or outside the track

// A report list: the heading, a line break, then the names each followed by a blank.
void melden_an(std::string& liste, int heading, const std::string& name) {
    // The heading goes in with the first name, so an empty list means that there is nothing to
    // report; zeigen() relies on this.
    if (liste.empty()) liste = app::res_txt(heading) + "\r\n";
    liste += name + " ";
}

// A report list, cut to 200 characters, and what follows it.
void zeigen(const std::string& liste, const std::string& danach = std::string()) {
    if (liste.empty()) return;
    // The cut comes before danach is appended, so the reasons stay readable however many names the
    // list holds.
    platform::MsgBox((liste.size() > 200 ? liste.substr(0, 200) + "..." : liste) + danach, platform::vbCritical);
}

// The part of a blank-separated setting: the first token, and the rest.
std::pair<std::string, std::string> erster_und_rest(const std::string& wert) {
    std::string s = platform::Trim(wert);
    // get_token takes the token out of s, which leaves the rest: "1 25" gives "1" and "25".
    const std::string erster = app::get_token(s, " ");
    return {erster, platform::Trim(s)};
}

// The tolerance of the track point search that Foto_opt2 sets: its distance when merging
// is on, else 0 (the search's default). The options dialog stores only a distance that is a
// number; one edited by hand that is none is taken as the dialog's default.
float toleranz(const std::string& opt2) {
    // "1 40" gives 40 and "0 40" gives 0. The result changes which photos count as uncertain, not
    // which point they get.
    const auto [flag, distanz] = erster_und_rest(opt2);
    if (platform::Val(flag) != 1) return 0;
    return static_cast<float>(zusammen_distanz(distanz).value_or(platform::Val(zusammen_standard)));
}

// The entries of one point while the job runs: the photo's time and its name with its mark.
struct Eintrag {
    // Serves to order the photos of one point; the track receives the name alone.
    int32_t zeit;
    std::string name;
};

// One run of the job over a fixed list of names from one folder. The object lives for a single
// run(), and its members carry the results from the passes to the closing step of the mode.
class Lauf {
public:
    Lauf(char modus, std::string ordner, std::vector<std::string> namen)
        : modus_(modus), ordner_(std::move(ordner)), namen_(std::move(namen)) {}

    // Makes one pass, or two in mode 'S' when the dialog changed the tolerance. The pass has to
    // come before the dialog because the dialog shows how many photos were placed.
    void run() {
        app::JobState& j = app::jobs();
        const std::string alt_opt2 = app::ini_read("Main", "Foto_opt2");
        bool erster_durchgang = true;
        std::string opt2 = alt_opt2;
        for (;;) {
            durchgang(opt2);
            if (modus_ == 'W') {
                wegpunkte_abschliessen();
                break;
            }
            if (modus_ != 'S') break;
            if (platziert_ == 0) {
                platform::MsgBox(app::res_txt(txt_fotos_am_punkt, 0), platform::vbCritical);
                break;
            }
            // The flag keeps the dialog from opening again after the second pass. Going from "0
            // 25" to "1 25" changes the tolerance from 0 to 25 and repeats the pass; "1 25" left
            // as it is goes straight to abschliessen().
            if (erster_durchgang) {
                erster_durchgang = false;
                opt2 = optionen_zeigen(alt_opt2);
                // A merge setting that changes the search tolerance places the photos again.
                if (toleranz(opt2) != toleranz(alt_opt2)) continue;
            }
            abschliessen();
            break;
        }
        // A stopped job keeps the caption it has, although the photos placed before the stop are
        // still finished above.
        if (j.job_abbruch == 0) j.akt = "OK";
    }

private:
    // Searches a track point for each photo and reports the failures at the end. Mode 'W' imports
    // the waypoint on the spot, other modes fill marken_. An exception from foto_zeit() leaves the
    // pass and is caught in foto().
    void durchgang(const std::string& opt2) {
        app::JobState& j = app::jobs();
        draw::DrawState& ds = draw::state();
        nicht_gefunden_.clear();
        unsicher_.clear();
        bool weit = false, pause = false;
        int32_t verarbeitet = 0;
        // One list per track point, at the same index as in ds.trackp. Assigning afresh drops the
        // entries of a previous pass, which would otherwise appear twice.
        marken_.assign(ds.trackp.size(), {});
        for (draw::trackp_rec& p : ds.trackp) p.foto.clear();
        const float tol = toleranz(opt2);
        // The track does not change while the job runs: its timed points are listed once.
        const ZeitIndex index;
        platform::SetBusyPointer(true);
        platform::DoEvents();
        const int32_t n = static_cast<int32_t>(namen_.size());
        double zuletzt = platform::Timer();
        for (const std::string& name : namen_) {
            if (j.job_abbruch != 0) {
                app::op_anz(app::res_txt(txt_gestoppt));
                break;
            }
            const std::string pfad = app::path_join(ordner_, name);
            if (!app::datei_existiert(pfad)) {
                // A missing file ends the whole job instead of being passed over; the photos
                // before it stay placed.
                j.job_abbruch = 1;
                app::op_anz(app::res_txt(txt_gestoppt));
                break;
            }
            const int32_t t = foto_zeit(pfad, true);
            float dist = 0;
            int32_t gap = 0;
            // Only mode 'S' lets a time outside the track's span fall on its first or last point.
            // In mode 'W' such a photo gets -1 and lands in the list of those not found.
            const int32_t i = trackp_zeit_suchen(t, dist, gap, modus_ == 'S', tol, &index);
            if (i < 0) {
                melden_an(nicht_gefunden_, txt_nicht_gefunden, name);
            } else {
                const bool unsicher = dist > 0 || gap > 0;
                if (unsicher) melden_an(unsicher_, txt_unsicher, name);
                // Both flags gather over all photos, since the reasons are given once for the
                // whole list and not per name.
                weit = weit || dist > 0;
                pause = pause || gap > 0;
                if (modus_ == 'W') wegpunkt(ds.trackp[static_cast<size_t>(i)], pfad, name, t, unsicher);
                else eintragen(i, t, (unsicher ? ">" : "") + name);
                ++platziert_;
            }
            ++verarbeitet;
            const double jetzt = platform::Timer();
            // The display is renewed at most about once a second, and after the last photo so that
            // the bar reaches 1. DoEvents here also gives the windows a chance to act while the
            // loop runs.
            if (jetzt - zuletzt >= 1 || verarbeitet == n) {
                zuletzt = jetzt;
                app::op_balken(static_cast<float>(verarbeitet) / static_cast<float>(n));
                if (verarbeitet > 1) app::op_anz(app::res_txt(txt_verarbeitet, platform::Str(verarbeitet)));
                platform::DoEvents();
            }
        }
        platform::SetBusyPointer(false);
        platform::DoEvents();
        zeigen(nicht_gefunden_);
        // The list names the reasons why its photos may lie elsewhere.
        std::string gruende;
        // A tol of 0 stands for standard_toleranz, as in the search, so the text then names the 35
        // metres really used, passed on as 0.035.
        if (weit)
            gruende += "\r\n" + app::res_txt(txt_grund_abstand,
                                              app::format_sig3((tol == 0 ? standard_toleranz : tol) / 1000, false) + " " +
                                                  app::state().einheit_dist_text);
        if (pause) gruende += "\r\n" + app::res_txt(txt_grund_pause);
        zeigen(unsicher_, gruende);
    }

    // Inserts behind the entries of earlier photos and before the others.
    void eintragen(int32_t i, int32_t t, std::string name) {
        // With entries of times 100 and 200, a photo of time 150 goes between them. One of time
        // 200 goes before the entry that already has 200, and an entry whose time is below 1
        // counts as not earlier, so new photos go before it.
        std::vector<Eintrag>& m = marken_[static_cast<size_t>(i)];
        auto pos = std::find_if(m.begin(), m.end(), [t](const Eintrag& e) { return !(e.zeit >= 1 && e.zeit < t); });
        m.insert(pos, Eintrag{t, std::move(name)});
    }

    // Builds a waypoint with the position and altitude of the track point but the time of the
    // photo, then hands it to the import. The record stays in letzter_wp_ for
    // wegpunkte_abschliessen().
    void wegpunkt(const draw::trackp_rec& p, const std::string& pfad, const std::string& name, int32_t t, bool unsicher) {
        const app::AppState& a = app::state();
        model::wayp_io_rec& w = letzter_wp_;
        w = {};
        // The end of the name is kept because Right takes the last characters: with a length of 6,
        // "IMG_1234" becomes "G_1234" before gps_name gets it.
        w.name = app::gps_name(platform::Right(app::file_base(name), a.gps_name_len), 0);
        w.comment = (unsicher ? ">>" : ">") + pfad;
        w.lat = p.lat;
        w.lon = p.lon;
        w.time = t;
        w.prox = 0;
        const int32_t symbol = app::symb_ext(161, 32);
        // A negative symbol becomes 0, and of a larger one the low byte remains: 300 gives 44.
        w.mode_symbol = static_cast<int16_t>(std::max(symbol, int32_t{0}) & 0xFF);
        // The track and the waypoints each have their own mark for a missing altitude, so it is
        // translated rather than copied as a height.
        w.alt = p.alt == draw::alt_none ? model::alt_none : p.alt;
        // The import works on a copy, so that letzter_wp_ keeps the values set here until the
        // closing call.
        model::wayp_io_rec kopie = w;
        model::wayp_import(kopie, -3);
    }

    void wegpunkte_abschliessen() {
        // wegpunkt() writes a comment that starts with ">", so an empty one means that no waypoint
        // was made and there is no series to close.
        if (letzter_wp_.comment.empty()) return;
        model::wayp_import(letzter_wp_, 3);
        // After the closing call the comment field is read as the text to show; when it is empty,
        // no box appears.
        if (!letzter_wp_.comment.empty()) platform::MsgBox(letzter_wp_.comment, platform::vbInformation);
        model::wp_count_show();
        model::state().wayp_geaendert = true;
    }

    // Fills the dialog from the stored settings, shows it, then puts the answers into the shared
    // state, the settings and this object. Returns the new Foto_opt2 text, which run() compares
    // with the old one.
    std::string optionen_zeigen(const std::string& alt_opt2) {
        SlideOptionen o;
        o.txt = app::res_txt_anzahl(platziert_, txt_eins_platziert, txt_platziert);
        std::string opt = app::ini_read("Main", "Foto_opt");
        if (opt.empty()) opt = foto_opt_standard;
        {
            std::string s = platform::Trim(opt);
            // A first number that is none, or beyond 32 bits, is the default's 0.
            const int32_t v =
                static_cast<int32_t>(app::ini_zahl(app::get_token(s, " "), app::ZahlTyp::Long).value_or(0));
            // The number packs two switches: 1 closes the viewer, 2 delays the start. With 3 both
            // are on, with 2 only the delay; the sum is put together again below.
            o.browser_close = static_cast<int16_t>(v % 2);
            o.browser_delay = static_cast<int16_t>(v / 2 % 2);
            o.Sec = app::get_token(s, " ");
            // The program comes last in the setting because it takes all that is left and may
            // therefore contain blanks.
            o.Prog = platform::Trim(s);
        }
        const auto [flag, distanz] = erster_und_rest(alt_opt2);
        o.zusammen = platform::Val(flag) == 1 ? 1 : 0;
        o.zusammen_feld = distanz.empty() ? zusammen_standard : distanz;
        o.zusammen_e = app::state().einheit_hoehe_text;
        if (g_nachbarn.foto_slide) g_nachbarn.foto_slide(o);
        FotoState& st = state();
        st.foto_prog = platform::Trim(o.Prog);
        // Blanks must go because the setting is split at them: "5 / 1" would be read back as "5"
        // with "/ 1" at the front of the program.
        st.foto_standzeit = platform::Replace(o.Sec, " ", "");
        st.foto_schliessen = o.browser_close ? 1 : 0;
        st.foto_warten = o.browser_delay ? 1 : 0;
        // The track points receive bare file names, so the folder has to be kept beside them.
        st.foto_ordner = ordner_;
        const std::string neu_opt = std::to_string(2 * st.foto_warten + st.foto_schliessen) + " " +
                                    st.foto_standzeit + " " + st.foto_prog;
        zusammen_ = o.zusammen;
        zusammen_feld_ = o.zusammen_feld;
        const std::string neu_opt2 = std::to_string(o.zusammen) + " " + o.zusammen_feld;
        app::ini_write("Main", "Foto_opt", neu_opt);
        app::ini_write("Main", "Foto_opt2", neu_opt2);
        return neu_opt2;
    }

    // Moves the names collected in marken_ into the track points, then merges if the dialog asked
    // for it. It needs optionen_zeigen() before it, which sets zusammen_ and zusammen_feld_.
    void abschliessen() {
        draw::DrawState& ds = draw::state();
        const int32_t last = std::min<int32_t>(ds.trackp_max, static_cast<int32_t>(ds.trackp.size()) - 1);
        int32_t punkte = 0;
        for (int32_t i = 0; i <= last; ++i) {
            std::vector<Eintrag>& m = marken_[static_cast<size_t>(i)];
            if (m.empty()) continue;
            // The first point with photos becomes the current one. When that is the last point of
            // the track, the one before it is taken: with last = 9 and a photo at 9, point 8.
            if (punkte == 0) draw::trackp_akt_setzen(i == last && i > 0 ? i - 1 : i);
            ++punkte;
            std::vector<std::string>& f = ds.trackp[static_cast<size_t>(i)].foto;
            f.clear();
            for (Eintrag& e : m) f.push_back(std::move(e.name));
        }
        if (zusammen_ == 1) zusammenfuegen(last);
        // punkte was counted before the merging, so photos that merely got merged into one point
        // do not bring up this message.
        if (punkte == 1 && namen_.size() > 1) platform::MsgBox(app::res_txt(txt_alle_ein_punkt), platform::vbInformation);
    }

    // Goes through the track once and gathers the photos of near points at one target point. From
    // a point i with photos it looks ahead until a point lies farther than md from i, so a later
    // return of the track to the same place is not merged.
    void zusammenfuegen(int32_t last) {
        draw::DrawState& ds = draw::state();
        const app::AppState& a = app::state();
        // The distance is typed in the unit of heights and compared with d, so both factors are
        // needed: with factors 1 and 1000, 25 becomes 0.025. A text that is no distance gives 0,
        // which merges only points at the same position.
        const double md = zusammen_distanz(zusammen_feld_).value_or(0) * a.fakt_hoehe / a.fakt_dist;
        app::op_anz(app::res_txt(txt_zusammen));
        auto pt = [&](int32_t k) -> draw::trackp_rec& { return ds.trackp[static_cast<size_t>(k)]; };
        for (int32_t i = 0; i <= last;) {
            if (pt(i).foto.empty()) {
                ++i;
                continue;
            }
            int32_t lastseg = pt(i).seg_start != 0 ? i : -1;
            int32_t lastj = -1;
            std::vector<std::string> gesammelt;
            const geo::pos_rec pi{pt(i).lat, pt(i).lon};
            for (int32_t j = i + 1; j <= last; ++j) {
                float d = 0, b = 0;
                geo::dist_bear(geo::pos_rec{pt(j).lat, pt(j).lon}, pi, d, b);
                if (d > md) break;
                if (pt(j).seg_start != 0) lastseg = j;
                if (!pt(j).foto.empty()) {
                    // The photos of i are taken at the first find, so they come first and the
                    // order along the track is kept.
                    if (gesammelt.empty()) gesammelt = std::move(pt(i).foto);
                    pt(i).foto.clear();
                    lastj = j;
                    for (std::string& f : pt(j).foto) gesammelt.push_back(std::move(f));
                    pt(j).foto.clear();
                }
            }
            if (lastj < 0) {
                ++i;
                continue;
            }
            // The last segment start within reach is preferred, even one behind the last photo;
            // without one it is the middle. For i = 10 and lastj = 14 that is 12, and for lastj =
            // 15 the half of 12.5 goes to the even 12. The photos within reach have been gathered,
            // so the target holds none that could be overwritten.
            int32_t ziel = lastseg >= 0 ? lastseg : static_cast<int32_t>(platform::round_half_even((i + lastj) / 2.0));
            ziel = std::clamp(ziel, int32_t{0}, last);
            pt(ziel).foto = std::move(gesammelt);
            // ziel is never below i, so the scan moves forward, and the merged point does not
            // become the start of another merge.
            i = ziel + 2;
        }
    }

    // 'S' or 'W' selects the closing step; with another letter run() ends after one pass and the
    // marks go nowhere.
    char modus_;
    std::string ordner_;
    std::vector<std::string> namen_;
    std::vector<std::vector<Eintrag>> marken_;
    std::string nicht_gefunden_, unsicher_;
    int32_t platziert_ = 0;
    model::wayp_io_rec letzter_wp_;
    int16_t zusammen_ = 0;
    std::string zusammen_feld_;
};

} // namespace

FotoJobNachbarn& foto_job_nachbarn() { return g_nachbarn; }

bool ist_jpg(const std::string& name) {
    // The length test comes first because the subtraction would wrap around for shorter names.
    return name.size() >= 4 && platform::LCase(name.substr(name.size() - 4)) == ".jpg";
}

std::vector<std::string> jpg_namen(const std::string& ordner) {
    std::vector<std::string> namen;
    // A folder that cannot be listed throws before the first name is added, so the result is then
    // empty.
    try {
        for (const platform::DirEntry& e : platform::list_dir(ordner))
            if (e.is_file && ist_jpg(e.name)) namen.push_back(e.name);
    } catch (const platform::Error&) {
    }
    return namen;
}

std::string last_foto_vorgabe() {
    const std::string last = app::ini_read("Main", "Last_Foto");
    return ist_jpg(last) ? last : app::path_join(last, "*.jpg");
}

// Accepts "12,5" as 12.5 and also 0; a negative number such as "-3" is refused like a text that is
// no number.
std::optional<double> zusammen_distanz(const std::string& text) {
    const std::string t = platform::Trim(app::comma_to_point(text));
    if (t.empty() || !platform::IsNumeric(t)) return std::nullopt;
    const double v = platform::Val(t);
    if (v < 0) return std::nullopt;
    return v;
}

void foto(const std::string& parameter) {
    try {
        app::JobState& j = app::jobs();
        FotoState& st = state();
        // The list is taken out of the shared state before anything can return, so a later job
        // without its own list does not inherit these names.
        std::vector<std::string> namen = std::move(st.job_fotos);
        st.job_fotos.clear();
        if (parameter.empty()) return;
        const char modus = parameter[0];
        const std::string rest = parameter.substr(1);
        const std::string ordner = app::file_dir(rest);
        const std::string liste = app::file_name(rest);
        if (namen.empty()) {
            if (platform::LCase(liste) == "*.jpg") {
                namen = jpg_namen(ordner);
                // A folder without photos counts as a stopped job, whereas an empty name merely
                // returns.
                if (namen.empty()) j.job_abbruch = 1;
            } else if (!liste.empty()) {
                namen.push_back(liste);
            }
        }
        if (namen.empty()) return;
        Lauf(modus, ordner, std::move(namen)).run();
    } catch (const std::exception& e) {
        // The exception may have left durchgang() while the busy pointer was on, past the line
        // that turns it off.
        platform::SetBusyPointer(false);
        platform::report_error(e, "foto");
    }
}

void foto_job_registrieren() {
    app::register_job("FOT", [](const std::string& p) { foto(p); });
}

} // namespace photo
