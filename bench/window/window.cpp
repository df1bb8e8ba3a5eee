// The whole-process run of the main window with a long list: starts the real main window
// (offscreen unless a display is asked for) with a waypoint file on the command line, as
// `pelmoro file.gpx` does, and prints the seconds of what a user does with a long list:
// showing the window, scrolling, changing the sort order and the position format, marking
// every row, and ending the program (from the close request to the end of the process).
// Every step ends when its events are handled and the window is painted again.
//
//   pelmoro_window <file.gpx|file.wp> [English|German]
//
// Questions the program asks are answered with No (or OK) and printed, so that a run never
// waits for a user.
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/file_dialog.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "ui/edit/edit_windows.h"
#include "ui/dialogs/finbox.h"
#include "ui/main/form1.h"
#include "ui/main/form1_edit.h"
#include "ui/main/form1_list.h"
#include "ui/main/op.h"
#include "ui/dialogs/selfil.h"
#include "ui/panel/zeich_st.h"

namespace {

namespace fs = std::filesystem;

// Answers every question without a user: No where No is offered, otherwise OK.
class Antworten : public platform::Boxes {
public:
    int msg_box(const std::string& text, int flags, const std::string&) override {
        std::fprintf(stderr, "question: %s\n", text.c_str());
        const int buttons = flags & 7;
        if (buttons == platform::vbYesNo || buttons == platform::vbYesNoCancel) return platform::vbNo;
        return platform::vbOK;
    }
    std::string input_box(const std::string& prompt, const std::string&, const std::string& vorgabe) override {
        std::fprintf(stderr, "input: %s\n", prompt.c_str());
        return vorgabe;
    }
};

// The file dialog only for files handed over (confirmed without the user); every other
// request is cancelled, as at the first start, which offers to open a file.
class NurUebergeben : public app::SelfilImpl {
public:
    explicit NurUebergeben(std::unique_ptr<app::SelfilImpl> echt) : echt_(std::move(echt)) {}
    std::string show(const app::SelfilAuftrag& a) override {
        if (a.quick && echt_) return echt_->show(a);
        app::state().job_datei.clear();
        return a.akt;
    }

private:
    std::unique_ptr<app::SelfilImpl> echt_;
};

// A program folder of its own: the language file, the datums, the symbol tables and a
// settings file with the language chosen.
std::string programmordner(int sprache) {
    const fs::path dir = fs::temp_directory_path() / ("pelmoro_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string daten = std::string(PELMORO_SOURCE_DIR) + "/data/";
    app::res_build_file(daten + "pelmoro.txt", (dir / "pelmoro.res").string(), true);
    for (const char* f : {"Datum.ini", "SYMBOL_2.INI", "SYMBOL_3.INI", "SYMBOL_4.INI", "SYMBOL_5.INI"})
        fs::copy_file(daten + f, dir / f, fs::copy_options::overwrite_existing);
    std::ofstream(dir / "pelmoro.ini", std::ios::binary) << "[Main]\r\nLang3= " << sprache << "\r\n";
    return dir.string();
}

QElapsedTimer uhr;

void start() { uhr.start(); }

// Handles what the step left to do and paints the window as the screen would.
void fertig(ui::Form1& f, const char* was) {
    QApplication::processEvents();
    (void)f.grab();
    std::printf("%-34s %8.3f s\n", was, uhr.nsecsElapsed() / 1e9);
    std::fflush(stdout);
}

// Everything src/main.cpp runs before the process ends, the windows' teardown included.
int laufen(int argc, char** argv, const std::string& ordner) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string datei = fs::absolute(argv[1]).string();

    QApplication application(argc, argv);
    platform::set_boxes(std::make_unique<Antworten>());
    ui::FinboxScope finbox_scope;
    ui::SelfilScope selfil_scope;
    app::set_selfil_impl(std::make_unique<NurUebergeben>(app::set_selfil_impl(nullptr)));
    // The duplicate question of the import is left to the model's own answer, as in the
    // reading runs of bench/large_lists: a generated file holds near-duplicates.
    platform::locale_from_system();
    platform::set_app_title("PELmoro");
    platform::set_program_folder(ordner);
    platform::set_current_folder(ordner);
    app::state().ini_datei = ordner + "/pelmoro.ini";

    ui::JobWindowsScope job_windows;
    ui::install_edit_windows();
    ui::Form1 f;
    ui::ZeichStScope zeich_st;
    f.about_zeigen = [] {};
    f.zweite_instanz = [] { return true; };
    f.start_ordner = ordner;

    start();
    f.Form_Load();
    f.show();
    fertig(f, "start and show the window");

    // Long names as the generated files have them, kept as they are.
    app::state().gps_name_len = 20;
    app::state().gps_zeichensatz = -4;
    start();
    app::state().wayp_datei_offen = datei + "|";
    f.Wayp_Datei_lesen_Click();
    fertig(f, "open the file");
    std::printf("%-34s %8d\n", "waypoints", model::state().wayp_max + 1);

    f.hide();
    QApplication::processEvents();
    start();
    f.show();
    fertig(f, "show the window with the list");

    QAbstractItemView* liste = f.Waypl2;
    QScrollBar* bar = liste->verticalScrollBar();
    start();
    bar->setValue(bar->maximum());
    fertig(f, "scroll to the end");
    start();
    bar->setValue(bar->maximum() / 2);
    fertig(f, "scroll to the middle");
    start();
    for (int i = 0; i < 20; ++i) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
        (void)f.grab();
    }
    fertig(f, "scroll 20 pages down");

    // The sort orders: altitude, time, position, distance, name.
    for (const auto& [order, was] : {std::pair{3, "sort by altitude"}, std::pair{7, "sort by time"},
                                     std::pair{9, "sort by position"}, std::pair{4, "sort by distance"},
                                     std::pair{0, "sort by name"}}) {
        start();
        f.sort->setCurrentIndex(order);
        fertig(f, was);
    }
    // The position formats: UTM, then back to degrees and minutes.
    start();
    f.posform->setCurrentIndex(3);
    fertig(f, "position format UTM");
    start();
    f.sort->setCurrentIndex(9);
    fertig(f, "sort by position in UTM");
    start();
    f.sort->setCurrentIndex(0);
    fertig(f, "sort by name again");
    start();
    f.posform->setCurrentIndex(1);
    fertig(f, "position format degrees, minutes");

    start();
    ui::B_alle_Click();
    fertig(f, "mark all (command)");
    start();
    ui::mark_inv_Click();
    fertig(f, "invert the marks (command)");
    start();
    liste->selectAll();
    fertig(f, "mark all (view)");

    // The end: the close request inside the event loop, the settings written, the list
    // cleared, then the process ends as src/main.cpp ends it.
    QTimer::singleShot(0, &f, [&f] {
        start();
        f.close();
    });
    return application.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <in.gpx|in.wp> [English|German]\n", argv[0]);
        return 2;
    }
    const int sprache = argc > 2 && std::string(argv[2]) == "German" ? 1 : 0;
    const std::string ordner = programmordner(sprache);
    const int rc = laufen(argc, argv, ordner);
    std::printf("%-34s %8.3f s\n", "end the program", uhr.nsecsElapsed() / 1e9);
    std::error_code ec;
    fs::remove_all(ordner, ec);
    std::fflush(nullptr);
    std::_Exit(rc);
}
