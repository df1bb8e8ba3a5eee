// The executable: creates the application, makes the program's folder current, loads the
// language file and shows the main window.
#include <QApplication>
#include <QDir>

#include <memory>
#include <string>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/finbox.h"
#include "ui/main/selfil.h"
#include "ui/main/about.h"
#include "ui/main/form1.h"
#include "ui/main/op.h"
#include "ui/main/qt_boxes.h"
#include "ui/main/sellang.h"

namespace {

// The command line as one text: a single argument as it is, several joined by blanks, each
// holding a blank put in double quotes, so that quoted-name rules see what the user typed.
std::string command_line_text(int argc, char** argv) {
    if (argc == 2) return platform::from_qstring(QString::fromLocal8Bit(argv[1]));
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string a = platform::from_qstring(QString::fromLocal8Bit(argv[i]));
        if (!line.empty()) line += ' ';
        if (a.find(' ') != std::string::npos) line += '"' + a + '"';
        else line += a;
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::set_boxes(std::make_unique<ui::QtBoxes>());
    ui::FinboxScope finbox_scope; // the input box window goes before the application
    ui::SelfilScope selfil_scope; // so does the file dialog
    platform::locale_from_system();
    platform::set_app_title("PELmoro");

    app::state().command_line = command_line_text(argc, argv);

    std::string folder = platform::init_program_folder(
        platform::from_qstring(QCoreApplication::applicationDirPath()));
    platform::set_current_folder(folder);
    app::state().ini_datei = folder + "/pelmoro.ini";

    // The language of the settings file; on the very first start the user chooses one.
    // An older settings file names it under Lang, counted the other way round.
    int16_t& sprache = app::state().sprache;
    sprache = static_cast<int16_t>(app::ini_read_int("Main", "Lang3", -1));
    if (sprache == -1) {
        const int alt = app::ini_read_int("Main", "Lang", -1);
        app::ini_write("Main", "Lang", std::nullopt);
        if (alt != -1) {
            sprache = static_cast<int16_t>(1 - alt);
            app::ini_write("Main", "Lang3", platform::Str(sprache));
        }
    }
    if (sprache == -1) {
        ui::sellang choice;
        choice.exec();
    }

    // The first lookup loads the language file (and ends the program when it is missing).
    app::res_txt(12);

    // The start-up picture; on the first start the disclaimer, whose refusal ends the program.
    {
        ui::about picture;
        picture.exec();
    }

    ui::JobWindowsScope job_windows; // op and op2, in which every long job runs

    ui::Form1 form1;
    form1.show();
    return application.exec();
}
