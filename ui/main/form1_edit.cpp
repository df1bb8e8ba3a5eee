#include "ui/main/form1_edit.h"

#include <QAction>
#include <QMenu>

#include <cmath>
#include <string>

#include "app/finbox.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "formats/jobs.h"
#include "model/clipboard.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/wayp_delete.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_befehle.h"
#include "ui/main/form1_list.h"

namespace ui {

namespace {

constexpr int txt_kopiert = 920;        // # waypoints copied
constexpr int txt_gruppe = 1170;        // how many rows to mark
constexpr int txt_nichts_neu = 2870;    // the paste brought nothing new
constexpr int txt_einfuegen = 260;      // caption of the paste summary
constexpr int txt_zeile_uebergangen = 10131;  // one line of the clipboard text passed over
constexpr int txt_zeilen_uebergangen = 10132; // "#" lines of it passed over
constexpr int txt_eingefuegt = 10260;          // progress: lines pasted of all
constexpr int txt_einfuegen_gestoppt = 10261;  // Cancel stopped the paste, the lines before stay

// The list-event lock for as long as a command changes the marks or rows.
struct Sperre {
    bool vorher = formats::state().waypl_sperre;
    Sperre() { formats::state().waypl_sperre = true; }
    ~Sperre() { formats::state().waypl_sperre = vorher; }
};

void nach_vorn(Form1& f) {
    f.raise();
    f.activateWindow();
}

} // namespace

int32_t& gruppe_anz() {
    static int32_t n = 0;
    return n;
}

void bbb_Click(Form1& f) {
    const model::ModelState& m = model::state();
    auto setzen = [&f](const char* name, bool an) {
        if (QAction* a = f.findChild<QAction*>(QString::fromLatin1(name))) a->setEnabled(an);
    };
    setzen("B_einfueg", !model::clip_check(model::clip_ohne_track).empty());
    setzen("B_test", !model::clip_check(0).empty());
    setzen("mark_recover", m.wayp_max >= 0 && static_cast<int32_t>(m.mark_gesichert.size()) - 1 == m.wayp_max);
    setzen("row", m.wayp_markiert == 2);
}

void B_kop_Click() {
    try {
        const platform::ListView& lv = model::state().Waypl2;
        std::string body;
        long n = 0;
        for (long p = 1; p <= lv.Count(); ++p) {
            if (!lv.Selected(p)) continue;
            body += model::wp_clip_zeile(model::lv_wp_index(static_cast<int32_t>(p - 1)));
            ++n;
        }
        platform::clipboard().set_text(body.empty() ? std::string() : model::clip_text(model::clip_kopf_wp, body));
        platform::MsgBox(app::res_txt(txt_kopiert, n), platform::vbInformation);
    } catch (const std::exception& e) {
        platform::report_error(e, "B_kop_Click");
    }
}

void B_aus_Click(Form1& f) {
    B_kop_Click();
    model::wayp_loesch(-1);
    nach_vorn(f);
}

void B_loesch_Click(Form1& f) {
    model::wayp_loesch(-1);
    nach_vorn(f);
}

namespace {

// A paste of more lines than this runs as a job: the job window shows its progress and its
// Cancel stops it. Shorter ones take a moment and run without a window.
constexpr int32_t einfueg_job_zeilen = 5000;

// The body a paste hands to its job.
std::string& einfueg_body() {
    static std::string body;
    return body;
}

// How a paste went.
struct Einfuegen {
    int32_t uebergeben = 0;  // waypoints handed to the list
    int32_t uebergangen = 0; // lines that did not read
    bool gestoppt = false;   // the job's Cancel stopped it
    bool fehler = false;     // an error ended it (reported)
    std::string summe;       // the import's summary
};

Einfuegen& einfueg_ergebnis() {
    static Einfuegen e;
    return e;
}

// Hands the lines of body to the list, each through the import (duplicates asked one by
// one), passing over lines that do not read. The rows come in one go: the window is told of
// them once at the end, not row by row, which for many marked rows costs the square of their
// number. In a job the progress shows once a second and Cancel ends the walk; the waypoints
// handed over before stay. The batch is closed on every way out.
Einfuegen einfuegen(const std::string& body, bool im_job) {
    model::ModelState& m = model::state();
    Einfuegen e;
    const int32_t zeilen = model::wp_clip_zeilen_anzahl(body);
    model::wayp_io_rec rec;
    {
        platform::ListView::RowNoticesHeld in_einem(m.Waypl2);
        try {
            model::wp_clip_zeilen(
                body,
                [&](model::wayp_io_rec& r) {
                    rec = r;
                    model::wayp_import(rec, -3);
                    ++e.uebergeben;
                    if (!im_job) return true;
                    auto anz = [&] {
                        return app::res_txt(txt_eingefuegt, formats::zahl(e.uebergeben + e.uebergangen),
                                            formats::zahl(zeilen));
                    };
                    e.gestoppt = formats::lese_schritt(e.uebergeben + e.uebergangen, zeilen, anz, 0);
                    return !e.gestoppt;
                },
                &e.uebergangen);
        } catch (const std::exception& ex) {
            platform::report_error(ex, "B_einf\xFCg_Click");
            e.fehler = true;
        }
    }
    if (e.uebergeben > 0 && !e.fehler) {
        const int32_t i = model::wayp_suchen(rec.name, rec.comment);
        if (i >= 0) {
            const long row = m.Waypl2.find_or_0(model::row_key(i));
            if (row > 0) m.Waypl2.EnsureVisible(row);
        }
    }
    model::wayp_io_rec ende;
    model::wayp_import(ende, 3);
    e.summe = ende.comment;
    return e;
}

} // namespace

void job_W_E(const std::string&) {
    const std::string body = std::move(einfueg_body());
    einfueg_body().clear();
    einfueg_ergebnis() = einfuegen(body, true);
}

void B_einfueg_Click() {
    Sperre sperre;
    model::ModelState& m = model::state();
    // Waypoints are handed to the list line by line; a line that does not read (a copy cut
    // short, a field changed by hand) is passed over and counted for the summary, so that
    // the lines around it still come in.
    Einfuegen e;
    // The count below the list says what the list holds before the summary is shown.
    bool gezaehlt = false;
    auto zaehlen = [&] {
        if (e.uebergeben == 0 || gezaehlt) return;
        gezaehlt = true;
        model::wp_count_show();
        m.wayp_geaendert = true;
    };
    try {
        const std::string body = model::clip_check(model::clip_fragen | model::clip_ohne_track);
        if (body.empty()) return;
        if (model::wp_clip_zeilen_anzahl(body) > einfueg_job_zeilen) {
            einfueg_body() = body;
            einfueg_ergebnis() = Einfuegen{};
            app::job_starten("W_E");
            einfueg_body().clear();
            e = einfueg_ergebnis();
        } else {
            e = einfuegen(body, false);
        }
        zaehlen();
        if (!e.fehler) {
            std::string summe = e.summe.empty() ? app::res_txt(txt_nichts_neu) : e.summe;
            if (e.uebergangen > 0)
                summe += "\r\n" + app::res_txt_anzahl(e.uebergangen, txt_zeile_uebergangen, txt_zeilen_uebergangen);
            if (e.gestoppt) summe += "\r\n" + app::res_txt(txt_einfuegen_gestoppt);
            platform::MsgBox(summe, platform::vbInformation, app::res_txt(txt_einfuegen));
        }
    } catch (const std::exception& ex) {
        platform::report_error(ex, "B_einf\xFCg_Click");
    }
    zaehlen();
}

void B_test_Click() { model::clip_check(model::clip_zeigen); }

void B_alle_Click() {
    {
        model::HourglassPointer busy;
        Sperre sperre;
        model::state().Waypl2.set_marks([](long, bool) { return true; });
    }
    model::wp_count_show();
}

void mark_inv_Click() {
    {
        model::HourglassPointer busy;
        Sperre sperre;
        model::state().Waypl2.set_marks([](long, bool an) { return !an; });
    }
    model::wp_count_show();
}

void mark_g_Click() {
    int32_t& n = gruppe_anz();
    if (n == 0) n = 100;
    const std::string antwort = app::finbox(app::res_txt(txt_gruppe), "PELmoro", platform::Str(n), "", "", "", false);
    const double v = std::round(platform::Val(antwort));
    // A size the list cannot have is refused with a beep instead of overflowing.
    if (!(v >= -32768 && v <= 32767)) {
        platform::Beep();
        return;
    }
    n = static_cast<int32_t>(v);
    if (n == 0) return;
    {
        model::HourglassPointer busy;
        Sperre sperre;
        model::ModelState& m = model::state();
        const long von = m.wayp_akt >= 0 ? m.Waypl2.find_or_0(model::row_key(m.wayp_akt)) : 0;
        if (von == 0) {
            platform::Beep();
            return;
        }
        const long bis = von + n; // exclusive; a negative size marks nothing
        m.Waypl2.set_marks([von, bis](long p, bool) { return p >= von && p < bis; });
    }
    model::wp_count_show();
}

void mark_recover_Click() {
    try {
        model::ModelState& m = model::state();
        platform::ListView& lv = m.Waypl2;
        // The saved marks are kept per waypoint, so they follow the waypoints through sorts.
        const std::vector<int32_t>& g = m.mark_gesichert;
        long letzte = 0;
        lv.set_marks([&](long p, bool an) {
            const int32_t i = model::lv_wp_index(static_cast<int32_t>(p - 1));
            if (i < 0 || static_cast<size_t>(i) >= g.size()) return an;
            if (g[static_cast<size_t>(i)] != 0) letzte = p;
            return g[static_cast<size_t>(i)] != 0;
        });
        if (letzte > 0) lv.EnsureVisible(letzte);
        model::wp_count_show();
    } catch (const std::exception& e) {
        platform::report_error(e, "mark_recover_Click");
    }
}

void form1_edit_verbinden(Form1& f) {
    Form1* w = &f;
    auto setzen = [w](const char* name, std::function<void()> fn) { form1_befehl(*w, name, std::move(fn)); };
    setzen("B_kop", B_kop_Click);
    setzen("B_aus", [w] { B_aus_Click(*w); });
    setzen("B_loesch", [w] { B_loesch_Click(*w); });
    setzen("B_einfueg", B_einfueg_Click);
    setzen("B_test", B_test_Click);
    setzen("B_alle", B_alle_Click);
    setzen("mark_inv", mark_inv_Click);
    setzen("mark_g", mark_g_Click);
    setzen("mark_recover", mark_recover_Click);
    QObject::connect(f.bbb, &QMenu::aboutToShow, &f, [w] { form1_sicher("bbb_Click", [w] { bbb_Click(*w); }); });
    // The list's keys: delete, copy, paste, cut, mark all.
    f.edit_befehl = [w](int befehl) {
        form1_sicher("Waypl2_KeyUp", [w, befehl] {
            switch (befehl) {
            case 46: B_loesch_Click(*w); break;
            case 67: B_kop_Click(); break;
            case 86: B_einfueg_Click(); break;
            case 88: B_aus_Click(*w); break;
            case 65: B_alle_Click(); break;
            default: return;
            }
            form1_auffrischen(*w);
        });
    };
}

} // namespace ui
