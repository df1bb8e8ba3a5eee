#pragma once
// Long jobs: the shared abort flag, the job request protocol of the operations window op
// (a three-letter code and its parameter in the caption of its label akt, "OK" as the
// result), the dispatch table by job code and the dispatcher, and what a job may do with
// the operations and status windows while it runs (progress text, bar and circle, results).
//
// The windows themselves live in ui/main (op, op2); they install themselves as the
// JobWindows below. Without them (tests of model code) a headless stand-in records what the
// jobs show, and op_show_modal runs the dispatcher directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

// What the dispatcher and the jobs use of the operations window op and the status window op2.
// Sizes and positions are twips, as the jobs compute their progress bars.
class JobWindows {
public:
    virtual ~JobWindows() = default;
    // op
    virtual void op_cls() = 0;                      // clears op's drawing
    virtual void op_box(float x0, float y0, float x1, float y1) = 0; // filled box
    virtual void op_sektor(double start, double end) = 0; // pie sector of the progress circle
    virtual void op_refresh() = 0;                  // repaints op at once
    virtual float op_inner_width() const = 0;
    virtual float op_inner_height() const = 0;
    virtual void set_anz(const std::string& text) = 0;
    virtual std::string anz_text() const = 0;
    virtual void set_abbr_visible(bool v) = 0;
    virtual bool abbr_visible() const = 0;
    virtual void set_neu_visible(bool v) = 0;
    virtual void dummy_focus() = 0;
    // Places op over the window that started the job, and op2 at the same place unless
    // mit_op2 is false.
    virtual void platzieren(const std::string& caption, bool mit_op2) = 0;
    virtual void op_hide() = 0;
    // op2
    // Its first line, above the result: what the program did before the job ran (the live
    // position ended for a receiver job); hidden while empty.
    virtual void set_op2_hinweis(const std::string& text) {}
    virtual std::string op2_hinweis_text() const { return std::string(); }
    virtual void set_op2_anz(const std::string& text) = 0;
    virtual void set_op2_anz2(const std::string& text) = 0;
    virtual std::string op2_anz_text() const = 0;
    virtual std::string op2_anz2_text() const = 0;
    virtual void op2_show() = 0;
    virtual void op2_hoehe_zuruecksetzen() = 0;     // back to its designed height
    // Its designed height times f (room for a second result line).
    virtual void op2_hoehe_mal(float f) {}
    virtual bool op2_visible() const { return false; }
    virtual void op2_hide() {}
    virtual void op2_refresh() {}
};

// Records what jobs show while no window is installed.
class HeadlessJobWindows : public JobWindows {
public:
    void op_cls() override { boxes.clear(); sektoren.clear(); ++clears; }
    void op_box(float x0, float y0, float x1, float y1) override { boxes.push_back({x0, y0, x1, y1}); }
    void op_sektor(double start, double end) override { sektoren.push_back({start, end}); }
    void op_refresh() override { ++repaints; }
    float op_inner_width() const override { return breite; }
    float op_inner_height() const override { return hoehe; }
    void set_anz(const std::string& t) override { anz = t; }
    std::string anz_text() const override { return anz; }
    void set_abbr_visible(bool v) override { abbr = v; }
    bool abbr_visible() const override { return abbr; }
    void set_neu_visible(bool v) override { neu = v; }
    void dummy_focus() override {}
    void platzieren(const std::string& caption, bool) override { platziert_fuer = caption; }
    void op_hide() override { ++hides; }
    void set_op2_hinweis(const std::string& t) override { op2_hinweis = t; }
    std::string op2_hinweis_text() const override { return op2_hinweis; }
    void set_op2_anz(const std::string& t) override { op2_anz = t; }
    void set_op2_anz2(const std::string& t) override { op2_anz2 = t; }
    std::string op2_anz_text() const override { return op2_anz; }
    std::string op2_anz2_text() const override { return op2_anz2; }
    void op2_show() override { op2_sichtbar = true; }
    bool op2_visible() const override { return op2_sichtbar; }
    void op2_hide() override { op2_sichtbar = false; }
    void op2_refresh() override { ++op2_repaints; }
    void op2_hoehe_zuruecksetzen() override { op2_faktor = 1; }
    void op2_hoehe_mal(float f) override { op2_faktor = f; }

    struct Box { float x0, y0, x1, y1; };
    struct Sektor { double start, end; };
    std::vector<Box> boxes;
    std::vector<Sektor> sektoren;
    float breite = 4000, hoehe = 1200;
    float op2_faktor = 1;
    std::string anz, op2_hinweis, op2_anz, op2_anz2, platziert_fuer;
    bool abbr = false, neu = false, op2_sichtbar = false;
    int clears = 0, repaints = 0, hides = 0, op2_repaints = 0;
};

// The shared state of the jobs.
struct JobState {
    // Abort flag: 0 run, 1 stop the running job, 2 restart (web map), -2 a redraw was asked
    // for during a running drawing pass.
    int16_t job_abbruch = 0;
    // The window whose job ran last: 0 none, 1 main window, 2 drawing control panel,
    // 3 drawing window.
    int16_t job_fenster = 0;
    // Caption of op's label akt: the job request, afterwards "OK" from jobs that succeeded.
    std::string akt;
    // op's inner size in twips, taken at each job start: the full size of a progress bar.
    float op_breite = 0;
    float op_hoehe = 0;
    // Clock reading of the last progress update of the file jobs (0 until the first one).
    double fortschritt_zeit = 0;
    // Keys of waypoints renamed on import and the keys they got, each followed by "$".
    std::string umbenannt_alt;
    std::string umbenannt_neu;
    // The first quarter of the progress circle has been drawn.
    bool kreis_viertel = false;
    // A job runs (from the dispatcher's start to its end); further requests are refused.
    bool job_laeuft = false;
    // op is showing (modal run in progress).
    bool op_sichtbar = false;
    // The writing job that ran last put its file in place, complete (cleared when a writing
    // job starts). A save records its file as recently used only then.
    bool datei_geschrieben = false;
};

JobState& jobs();
// A fresh job state; the dispatch table keeps its registered entries.
void reset_jobs();

// The job windows in use (the installed ones, else a headless recorder).
JobWindows& job_windows();
// Installs windows (nullptr: back to the headless recorder); returns the previous ones.
JobWindows* set_job_windows(JobWindows* w);
// The headless recorder (for tests).
HeadlessJobWindows& headless_job_windows();

// --- The dispatch table ---

using JobFn = std::function<void(const std::string& parameter)>;

struct JobEntry {
    std::string code;
    bool link_schliessen = false; // the receiver link is closed after the job
    int16_t fenster = -1;         // job_fenster after the job; -1 unchanged
    bool fenster_vorher = false;  // job_fenster is set already before the job runs
    bool akt_behalten = false;    // akt keeps its caption while the job runs
    // The job shows no result (the range redraw): op2 keeps the lines, height and place
    // that the job before left, so that a result still shown is not emptied under the user.
    bool op2_behalten = false;
    JobFn run;                    // empty: the job is not available in this build
};

// The entries in the order in which the dispatcher tests the codes.
const std::vector<JobEntry>& job_tabelle();
// Fills the entry of a code; throws platform::Error for a code the table does not have.
// Returns the previous procedure (empty when there was none), so that tests can put it back.
JobFn register_job(const std::string& code, JobFn fn);
// The entry of a code, nullptr for an unknown one.
const JobEntry* job_entry(const std::string& code);

// Number of the text shown for a job whose procedure is not in this build.
inline constexpr int txt_job_fehlt = 2353;
// op2's first line when a receiver job ended the live position to take the port.
inline constexpr int txt_live_beendet = 9951;

// --- Starting a job ---

// Shows op modally with the request that stands in akt and returns when the job has ended.
// Nothing happens for an empty caption or "OK". While a job runs, a further request is
// refused: akt is emptied (so that it does not run later) and false is returned.
bool op_show_modal();
// Writes the request into akt and shows op modally; while a job runs the request is refused
// without touching akt. Returns true when akt reads "OK" afterwards.
bool job_starten(const std::string& caption);
// Installs the modal show of the op window (nullptr: run the dispatcher directly).
using OpShowFn = std::function<void()>;
OpShowFn set_op_show(OpShowFn fn);

// The dispatcher, run from op's activation: everything but the window's own showing.
void job_dispatch();

// --- What jobs do while they run ---

// Progress text in op.
void op_anz(const std::string& text);
// A progress bar for the fraction f of the work: box (0, 0)-(op_breite * f, op_hoehe).
void op_balken(float f);
// The progress circle of transfers that wait for the receiver.
void fortschritt_kreis(float f);
// Results for the user in op2.
void op2_anz(const std::string& text);
void op2_anz2(const std::string& text);

// --- The first record of a read ---

// A read from the receiver changes the list only when its first record comes, so that a read
// that brings none (no receiver, a time-out, a stop, an error, a cancelled file choice, a
// unit that holds nothing) leaves the list as it was. What the command that starts the read
// and the job itself would do to the list beforehand (empty it for a replacement, enter the
// track name, mark it changed) waits as a step while an ErsterDatensatz object lives; the
// reads call erster_datensatz() just before their first record goes into the list.
class ErsterDatensatz {
public:
    explicit ErsterDatensatz(std::function<void()> schritt);
    ~ErsterDatensatz();
    ErsterDatensatz(const ErsterDatensatz&) = delete;
    ErsterDatensatz& operator=(const ErsterDatensatz&) = delete;

private:
    uint64_t nummer_;
};
// Runs the waiting steps, each once, in the order they were handed over.
void erster_datensatz();
// True while a step waits: the read has not yet put a record into the list.
bool erster_datensatz_offen();

// --- Parameters ---

// The number at the start of a parameter text, rounded (halves to even) into the type;
// platform::Overflow when it does not fit.
int16_t job_param_int16(const std::string& p);
int32_t job_param_int32(const std::string& p);
// The parameter of ZBE: mode, first and last track point index, separated by blanks.
struct ZbeParameter {
    int16_t modus = 0;
    int32_t von = 0;
    int32_t bis = 0;
};
ZbeParameter zbe_parameter(const std::string& p);

// The job W_S: with neither waypoints nor routes chosen, op2 shows text 2657 and nothing is
// sent; else the waypoints are sent and, when that did not fail (false), the routes after
// 500 ms. g_w_schreiben returns true on failure or abort.
void job_W_S(bool ausw_w, bool ausw_r, const std::function<bool()>& g_w_schreiben,
             const std::function<void()>& g_r_schreiben);

// The pause inside W_S between waypoints and routes; replaceable so tests need not wait.
using PauseFn = std::function<void(int milliseconds)>;
PauseFn set_job_pause(PauseFn fn);

} // namespace app
