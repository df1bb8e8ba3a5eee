#include "app/jobs.h"

#include <cmath>
#include <numbers>

#include "app/helpers.h"
#include "app/link.h"
#include "app/restxt.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"

namespace app {

namespace {

JobWindows*& installed_windows() {
    static JobWindows* w = nullptr;
    return w;
}

OpShowFn& op_show_fn() {
    static OpShowFn fn;
    return fn;
}

PauseFn& pause_fn() {
    static PauseFn fn = [](int ms) { platform::Sleep(ms); };
    return fn;
}

// The table in the dispatcher's order: code, link closed, job_fenster after, set before,
// akt kept while running, status window left as it is.
std::vector<JobEntry> make_table() {
    auto e = [](const char* code, bool link, int16_t fenster, bool vorher = false,
                bool behalten = false, bool op2_behalten = false) {
        JobEntry j;
        j.code = code;
        j.link_schliessen = link;
        j.fenster = fenster;
        j.fenster_vorher = vorher;
        j.akt_behalten = behalten;
        j.op2_behalten = op2_behalten;
        return j;
    };
    std::vector<JobEntry> t = {
        e("FOT", false, -1), e("W_O", false, 1), e("W_C", false, 1), e("T_O", false, 2),
        e("T_C", false, 2),  e("DRU", false, -1), e("SOR", false, 1), e("ZEI", false, 3),
        e("ZBE", false, -1, false, false, true), e("W_L", true, 1, true), e("W_S", true, 1), e("R_L", true, 1),
        e("T_L", true, 2),   e("T_S", true, 2),  e("COM", true, 1, false, true),
        e("T_R", false, 2),  e("CLE", false, -1), e("FIL", false, 1),
        // A long paste into the main window's list; its summary comes in a box afterwards, so
        // the status window stays as it is.
        e("W_E", false, 1, false, false, true),
    };
    return t;
}

std::vector<JobEntry>& table() {
    static std::vector<JobEntry> t = make_table();
    return t;
}

// The end of every job, also after an error: the rename lists are emptied and op hides.
void job_ende(JobWindows& w) {
    JobState& j = jobs();
    j.umbenannt_alt.clear();
    j.umbenannt_neu.clear();
    w.op_hide();
    w.op_cls();
}

} // namespace

JobState& jobs() {
    static JobState s;
    return s;
}

void reset_jobs() {
    jobs() = JobState{};
    headless_job_windows() = HeadlessJobWindows{};
}

HeadlessJobWindows& headless_job_windows() {
    static HeadlessJobWindows h;
    return h;
}

JobWindows& job_windows() {
    JobWindows* w = installed_windows();
    return w ? *w : headless_job_windows();
}

JobWindows* set_job_windows(JobWindows* w) {
    JobWindows* old = installed_windows();
    installed_windows() = w;
    return old;
}

const std::vector<JobEntry>& job_tabelle() {
    return table();
}

JobFn register_job(const std::string& code, JobFn fn) {
    for (JobEntry& e : table()) {
        if (e.code == code) {
            JobFn old = std::move(e.run);
            e.run = std::move(fn);
            return old;
        }
    }
    throw platform::Error("Unknown job code " + code);
}

const JobEntry* job_entry(const std::string& code) {
    for (const JobEntry& e : table())
        if (e.code == code) return &e;
    return nullptr;
}

OpShowFn set_op_show(OpShowFn fn) {
    OpShowFn old = std::move(op_show_fn());
    op_show_fn() = std::move(fn);
    return old;
}

bool op_show_modal() {
    JobState& j = jobs();
    if (j.job_laeuft || j.op_sichtbar) {
        // op is modal already: a nested run would leave the request behind for later.
        j.akt.clear();
        return false;
    }
    // Nothing to run: a modal window that nothing would ever hide is not shown.
    if (j.akt.empty() || j.akt == "OK") return true;
    if (op_show_fn()) op_show_fn()();
    else job_dispatch();
    return true;
}

bool job_starten(const std::string& caption) {
    JobState& j = jobs();
    if (j.job_laeuft || j.op_sichtbar) return false;
    j.akt = caption;
    op_show_modal();
    return jobs().akt == "OK";
}

void job_dispatch() {
    JobState& j = jobs();
    if (j.akt.empty() || j.akt == "OK") return; // activated again during or after a job
    if (j.job_laeuft) return;
    JobWindows& w = job_windows();
    j.job_laeuft = true;
    const JobEntry* entry = nullptr;
    try {
        const std::string code = platform::Left(j.akt, 3);
        const std::string param = platform::Mid(j.akt, 4);
        entry = job_entry(code);
        const bool op2_lassen = entry && entry->op2_behalten;
        w.op_cls();
        w.dummy_focus();
        j.job_abbruch = 0;
        j.op_breite = w.op_inner_width();
        j.op_hoehe = w.op_inner_height();
        w.set_anz("");
        if (!op2_lassen) {
            w.op2_hoehe_zuruecksetzen();
            w.set_op2_hinweis("");
            w.set_op2_anz("");
            w.set_op2_anz2("");
        }
        w.set_abbr_visible(true);
        w.platzieren(j.akt, !op2_lassen);

        if (entry) {
            if (!entry->akt_behalten) j.akt.clear();
            if (entry->fenster_vorher) j.job_fenster = entry->fenster;
            if (entry->run) {
                // The port is the job's: whatever holds it (the live position) lets it go,
                // and the status window says so above the job's result.
                if (entry->link_schliessen && port_freigeben()) w.set_op2_hinweis(res_txt(txt_live_beendet));
                entry->run(param);
            } else {
                platform::MsgBox(res_txt(txt_job_fehlt, code), platform::vbInformation);
            }
            if (entry->link_schliessen) link_oeffnen(false);
            if (entry->fenster >= 0) j.job_fenster = entry->fenster;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "op/form_activate/" + j.akt);
        // A receiver job that failed must not leave the port open for the next one.
        if (entry && entry->link_schliessen) {
            try {
                link_oeffnen(false);
            } catch (const std::exception&) {
            }
        }
    }
    job_ende(w);
    j.job_laeuft = false;
}

namespace {

struct WartenderSchritt {
    uint64_t nummer;
    std::function<void()> schritt;
};

std::vector<WartenderSchritt>& wartende_schritte() {
    static std::vector<WartenderSchritt> v;
    return v;
}

} // namespace

ErsterDatensatz::ErsterDatensatz(std::function<void()> schritt) {
    static uint64_t zaehler = 0;
    nummer_ = ++zaehler;
    wartende_schritte().push_back({nummer_, std::move(schritt)});
}

ErsterDatensatz::~ErsterDatensatz() {
    std::vector<WartenderSchritt>& v = wartende_schritte();
    std::erase_if(v, [this](const WartenderSchritt& w) { return w.nummer == nummer_; });
}

void erster_datensatz() {
    // Taken out first: a step runs once, also when it starts another read.
    std::vector<WartenderSchritt> v;
    v.swap(wartende_schritte());
    for (WartenderSchritt& w : v)
        if (w.schritt) w.schritt();
}

bool erster_datensatz_offen() { return !wartende_schritte().empty(); }

void op_anz(const std::string& text) {
    job_windows().set_anz(text);
}

void op_balken(float f) {
    const JobState& j = jobs();
    job_windows().op_box(0, 0, j.op_breite * f, j.op_hoehe);
}

void fortschritt_kreis(float f) {
    constexpr double pi = std::numbers::pi;
    JobState& j = jobs();
    JobWindows& w = job_windows();
    if (f <= 0.01f) {
        j.kreis_viertel = false; // a new circle begins
        return;
    }
    if (f > 1) f = 1;
    if (f <= 0.25f) {
        w.op_sektor(2 * pi * (f - 0.25), -pi / 2);
        j.kreis_viertel = false;
        return;
    }
    if (!j.kreis_viertel) {
        w.op_sektor(-0.0001, -pi / 2);
        j.kreis_viertel = true;
    }
    if (f > 0.255f) w.op_sektor(2 * pi * (f - 1.25), -2 * pi);
}

void op2_anz(const std::string& text) {
    job_windows().set_op2_anz(text);
}

void op2_anz2(const std::string& text) {
    job_windows().set_op2_anz2(text);
}

int16_t job_param_int16(const std::string& p) {
    return platform::CInt(platform::Val(p));
}

int32_t job_param_int32(const std::string& p) {
    return platform::CLng(platform::Val(p));
}

ZbeParameter zbe_parameter(const std::string& p) {
    std::string rest = p;
    ZbeParameter z;
    z.modus = platform::CInt(platform::Val(get_token(rest, " ")));
    z.von = platform::CLng(platform::Val(get_token(rest, " ")));
    z.bis = platform::CLng(platform::Val(get_token(rest, " ")));
    return z;
}

PauseFn set_job_pause(PauseFn fn) {
    PauseFn old = std::move(pause_fn());
    pause_fn() = std::move(fn);
    return old;
}

void job_W_S(bool ausw_w, bool ausw_r, const std::function<bool()>& g_w_schreiben,
             const std::function<void()>& g_r_schreiben) {
    if (!ausw_w && !ausw_r) {
        op2_anz(res_txt(2657));
        return;
    }
    if (g_w_schreiben()) return; // failed or aborted: no routes
    pause_fn()(500);
    g_r_schreiben();
}

} // namespace app
