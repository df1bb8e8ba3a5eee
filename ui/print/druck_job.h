#pragma once
// Printing in the program: the job "DRU" of the operations window, which prints the waypoint
// list and the routes chosen in the print selection dialog; the printer choice dialog behind
// the printer check; the driver settings dialog that the main window offers again at exit.
#include <string>

#include "app/jobs.h"
#include "print/op_druck.h"

namespace ui {

class Form1;
struct SelwpWahl;

// Installs printing for its lifetime (the program holds one; tests make their own).
class DruckScope {
public:
    explicit DruckScope(Form1* form1 = nullptr);
    ~DruckScope();
    DruckScope(const DruckScope&) = delete;
    DruckScope& operator=(const DruckScope&) = delete;

private:
    app::JobFn vorher_;
};

// The job DRU: prints what the selection dialog's last choice names.
void job_DRU();
// What the printout reads of the selection and of the main window.
print::DruckAuswahl druck_auswahl(const SelwpWahl& wahl);
print::DruckFenster druck_fenster();

// The routes window's print command: the selection dialog for printing with the routes
// chosen (the routes window has made its current route the selected one), then the job.
void routen_druck_Click();

} // namespace ui
