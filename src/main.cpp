// The executable: creates the application and the main window, whose load handler is the
// program's start-up, and runs the window events until the main window ends the program.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/state.h"
#include "draw/projektion.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/text.h"
#include "ui/print/druck_job.h"
#include "ui/dialogs/einfueg_q.h"
#include "ui/dialogs/finbox.h"
#include "ui/main/form1.h"
#include "ui/gps/garmin_link.h"
#include "ui/main/op.h"
#include "ui/base/qt_boxes.h"
#include "ui/base/qt_clipboard.h"
#include "ui/dialogs/selfil.h"
#include "ui/panel/zeich_st.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/t_to_r.h"
#include "ui/drawing/zeich.h"
#include "ui/photos/zeich_st_foto.h"

namespace {

// One argument as the program sees it: a relative path with a folder in it is taken from
// the folder the program was started in (the start-up changes the current folder).
std::string argument(const char* arg) {
    QString a = QString::fromLocal8Bit(arg);
    if (a.contains(u'/') && QDir::isRelativePath(a)) a = QDir::current().absoluteFilePath(a);
    return platform::from_qstring(a);
}

// The command line as one text: a single argument as it is, several joined by blanks, each
// holding a blank put in double quotes, so that quoted-name rules see what the user typed.
std::string command_line_text(int argc, char** argv) {
    if (argc == 2) return argument(argv[1]);
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string a = argument(argv[i]);
        if (!line.empty()) line += ' ';
        if (a.find(' ') != std::string::npos) line += '"' + a + '"';
        else line += a;
    }
    return line;
}

} // namespace

namespace {

int laufen(int argc, char** argv) {
    // The web map's browser shares the application's graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The application took the C library's locale from the environment: numbers in files,
    // addresses and logs keep a point, before anything (the browser engine, a thread) reads
    // or writes one.
    platform::c_numeric();
    platform::set_boxes(std::make_unique<ui::QtBoxes>());
    ui::FinboxScope finbox_scope; // the input box window goes before the application
    ui::SelfilScope selfil_scope; // so does the file dialog
    ui::EinfuegQScope einfueg_q_scope; // and the duplicate question
    platform::set_clipboard(std::make_unique<ui::QtClipboard>());
    platform::locale_from_system();
    platform::set_app_title("PELmoro");
    ui::garmin_link_installieren();
    draw::projektion_einrichten(); // the area of polygons uses the drawing's plane

    app::state().command_line = command_line_text(argc, argv);
    // The windows made before the main window look their texts up in the program's folder.
    const std::string start_ordner = platform::current_folder();
    platform::set_current_folder(
        platform::init_program_folder(platform::from_qstring(QCoreApplication::applicationDirPath())));

    ui::JobWindowsScope job_windows; // op and op2, in which every long job runs

    ui::install_edit_windows();
    ui::Form1 form1;
    ui::zeich_installieren();
    // The photo commands choose photos through the program's file dialog.
    ui::foto_installieren([&selfil_scope](const ui::DurchsuchenAuftrag& a) {
        return selfil_scope.impl().window()->durchsuchen(a);
    });
    ui::zeich_st_nachbarn().neu_WP_Click = ui::neu_WP_Click; // the panel's new-waypoint menu
    ui::ZeichStScope zeich_st; // the drawing control panel, loaded when the drawing first opens
    ui::DruckScope druck(&form1); // the print job and the printer choice
    form1.start_ordner = start_ordner;
    form1.Form_Load();
    return application.exec();
}

} // namespace

int main(int argc, char** argv) {
    const int rc = laufen(argc, argv);
    // The windows are gone and every file is written; the lists (a million waypoints take
    // seconds to free piece by piece) are left to the system, which frees them at once.
    std::fflush(nullptr);
    std::_Exit(rc);
}
