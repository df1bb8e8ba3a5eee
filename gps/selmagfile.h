#pragma once
// The choice of GPX files on a receiver drive or in a phone folder: the procedure
// gpx_datei_waehlen and the state of its small modal window SelMagfile, which is never
// unloaded, so that the jobs read the chosen entries, the drive and the append option from
// it afterwards. The window itself (ui) shows and changes this state; its handlers are here.
#include <functional>
#include <string>
#include <vector>

namespace gps {

struct SelMagfile {
    std::string caption = "Magellan";
    std::string Label1;
    int Label1_left = 240;        // twips: 1080 beside the drive list, 240 at the left edge
    bool drv_visible = true;
    std::vector<std::string> drv; // entries such as "E:"
    int drv_index = -1;
    std::string filnam;           // chosen or typed name; "" after cancel, "$" after a drive change
    bool filnam_visible = false;
    std::vector<std::string> List1; // sorted without regard to case
    std::vector<bool> List1_selected;
    int List1_index = -1;         // the current entry
    std::string multi;            // "A": offer append/overwrite; "1": only one entry
    bool anh = false;             // append (true) or overwrite an existing file
    bool anh_visible = false;
    bool visible = false;

    std::string drv_text() const {
        return drv_index >= 0 && drv_index < static_cast<int>(drv.size()) ? drv[static_cast<size_t>(drv_index)]
                                                                           : std::string();
    }
    // The handlers of the window's controls.
    void drv_Click(int index);
    void filnam_Change(const std::string& text);
    void List1_Click(int index, bool selected);
    void OKButton_Click() { visible = false; }
    void CancelButton_Click() {
        filnam.clear();
        visible = false;
    }
    void Form_Activate() { anh_visible = multi.find('A') != std::string::npos; }
    // After List1 was filled anew: only its first entry is chosen and becomes the name;
    // with an empty list nothing is current and the name stays as it was.
    void List1_erster_gewaehlt() {
        List1_selected.assign(List1.size(), false);
        List1_index = -1;
        if (!List1.empty()) {
            List1_index = 0;
            List1_selected[0] = true;
            filnam = List1[0];
        }
    }
};

SelMagfile& selmagfile();
// Shows the window modally until it hides itself; installed by the window. Without a window
// the choice is left as the caller filled it, as though OK were pressed at once.
std::function<void()>& selmagfile_zeigen();

// modus "L" chooses existing files to read, "S" a file to write (a new name may be typed).
// laufwerke: the drive letters to offer ("" for a folder); ordner: the folder on the drive
// (starting with "/") or the whole folder. The chosen name with ".gpx" added when it has
// another extension; "" after a cancel or, in mode "L", when there is no GPX file.
std::string gpx_datei_waehlen(const std::string& modus, const std::string& laufwerke, bool mehrfach,
                              const std::string& ordner);
// Whether the file at pfad may be written: true when there is none, else the answer to the
// question the list's save shows for an existing file (OK replaces it, Cancel keeps it).
bool datei_ersetzen_erlaubt(const std::string& pfad);
// The root folder of drive letter x (D to Z); "" when no medium has that letter.
std::string laufwerk_wurzel(char x);
// The GPX files of a folder ("/"-relative names, "|"-separated), of its subfolders too when
// unterordner is set.
std::string gpx_dateien(const std::string& dir, bool unterordner);

} // namespace gps
