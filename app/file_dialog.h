#pragma once
// The program's own file dialog as its starters below the windows use it (the save commands
// of the lists, the file commands). The window is provided by the user interface, which
// installs its implementation at start; tests install a scripted one.
//
// Protocol: the starter puts the preset path into app::state().job_datei and the format key
// that selects the preset file type into the waypoint or track format variable, then calls
// selfil_zeigen. Afterwards job_datei is "" after a cancel, else the chosen path; the returned
// label holds the mode (open modes) or the result letters (save modes: "W", "M", "R", "M" for
// waypoints or "B" for a track, then "A" append or "U" merge); the chosen file-type entry and
// the options are in app::state().selfil.
#include <memory>
#include <string>

namespace app {

struct SelfilAuftrag {
    std::string caption;  // the dialog's title
    std::string akt;      // mode: "W_O", "W_C", "T_O", "T_C" or "K_O"
    bool quick = false;   // a file handed over from outside: confirm it without the user
};

class SelfilImpl {
public:
    virtual ~SelfilImpl() = default;
    // Shows the dialog modally; returns its label akt after it closed.
    virtual std::string show(const SelfilAuftrag& a) = 0;
    // The file datei, chosen in the last save confirmed in the dialog, was written: it goes
    // into the recently used files of that kind, with the file type chosen then.
    virtual void geschrieben(const std::string& datei) {}
};

// Installs an implementation and returns the previous one. Without one, the dialog answers
// as cancelled (job_datei "") and the mode comes back unchanged.
std::unique_ptr<SelfilImpl> set_selfil_impl(std::unique_ptr<SelfilImpl> impl);

std::string selfil_zeigen(const SelfilAuftrag& a);
// A save records its file as recently used only once the file is written: the dialog records
// an opened file at its confirmation, a saved one when its starter calls this.
void selfil_geschrieben(const std::string& datei);

// The format key of the file-type entry chosen last: its second blank-separated word.
std::string selfil_format_key();

} // namespace app
