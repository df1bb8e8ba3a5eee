#pragma once
// The operations window op: every long job runs inside its modal run. A starter writes the
// job code and its parameter into the caption akt (app::jobs().akt) and shows op modally;
// op's activation runs the dispatcher (app::job_dispatch), which hides op at the job's end
// and so ends the modal run. While the job runs it shows progress in anz and in op's drawing,
// and its buttons abort (Abbr) or restart (neu) the job between the job's steps.
#include <QDialog>
#include <QPixmap>

#include <memory>
#include <optional>
#include <string>

#include "app/jobs.h"

class QPlainTextEdit;
class QPushButton;

namespace ui {

class op2;

class op : public QDialog, public app::JobWindows {
    Q_OBJECT
public:
    // status: the status window placed with op (may be nullptr).
    explicit op(op2* status, QWidget* parent = nullptr);

    QPlainTextEdit* anz;
    QPushButton* Abbr;
    QPushButton* neu;
    QPushButton* Dummy;

    void Form_Load();
    void Form_Activate();
    void Abbr_Click();
    void neu_Click();

    // Shows the window modally; the job named in akt runs from its activation.
    void show_modal();

    // Fills the entry of a job code in the dispatch table (see app::register_job).
    static app::JobFn register_job(const std::string& code, app::JobFn fn);

    // The window a job was started from, by its caption: the drawing control panel for "T…"
    // and for the other "Z…" than "ZEI", the drawing window for "ZEI", else the main window.
    // A window that does not exist falls back to the main window (the object names).
    static const char* startfenster(const std::string& caption, bool zeich_st, bool zeich);
    // Where op goes for a caption (outer window positions, pixels), over the window the job
    // was started from: the top right corner of the drawing control panel, centred at the
    // middle of the drawing window for "ZEI", centred over the panel and 6700 twips below
    // its top for the other "Z…", the top right corner of the main window. Without a main
    // window op stays where it is (nullopt).
    static std::optional<QPoint> platz(const std::string& caption, QSize op_size,
                                       const std::optional<QRect>& form1,
                                       const std::optional<QRect>& zeich_st,
                                       const std::optional<QRect>& zeich, int unten_6700);

    // The centre and radius of the progress circle (pixels), set when the window loads.
    double kreis_x() const { return kreis_x_; }
    double kreis_y() const { return kreis_y_; }
    double kreis_r() const { return kreis_r_; }
    const QPixmap& zeichnung() const { return canvas_; }

    // app::JobWindows
    void op_cls() override;
    void op_box(float x0, float y0, float x1, float y1) override;
    void op_sektor(double start, double end) override;
    void op_refresh() override;
    float op_inner_width() const override;
    float op_inner_height() const override;
    void set_anz(const std::string& text) override;
    std::string anz_text() const override;
    void set_abbr_visible(bool v) override;
    bool abbr_visible() const override;
    void set_neu_visible(bool v) override;
    void dummy_focus() override;
    void platzieren(const std::string& caption, bool mit_op2) override;
    void op_hide() override;
    void set_op2_hinweis(const std::string& text) override;
    std::string op2_hinweis_text() const override;
    void set_op2_anz(const std::string& text) override;
    void set_op2_anz2(const std::string& text) override;
    std::string op2_anz_text() const override;
    std::string op2_anz2_text() const override;
    void op2_show() override;
    void op2_hoehe_zuruecksetzen() override;
    void op2_hoehe_mal(float f) override;
    bool op2_visible() const override;
    void op2_hide() override;
    void op2_refresh() override;

    // While a job runs, neither Escape nor the window's close button ends the modal run:
    // the job must reach its end to hide the window (Abbr stops it).
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void canvas_sichern();

    op2* status_;
    QPixmap canvas_;
    double kreis_x_ = 0, kreis_y_ = 0, kreis_r_ = 0;
};

// The job CLE: empties the main window's waypoint list rows (not the waypoints themselves,
// which the caller resets); it cannot be aborted.
void job_CLE(const std::string& parameter);

// Creates op and op2 and installs them for the jobs while it lives (the program holds one
// for its run); fills the dispatch table entries that belong to the windows.
class JobWindowsScope {
public:
    JobWindowsScope();
    ~JobWindowsScope();
    JobWindowsScope(const JobWindowsScope&) = delete;
    JobWindowsScope& operator=(const JobWindowsScope&) = delete;
    op& window() { return *op_; }
    op2& status() { return *op2_; }

private:
    std::unique_ptr<op2> op2_;
    std::unique_ptr<op> op_;
    app::JobWindows* previous_;
    app::OpShowFn previous_show_;
    app::JobFn previous_cle_;
};

} // namespace ui
