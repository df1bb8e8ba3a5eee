#pragma once
// The photo menu of the drawing control panel: placing the photos of a folder on the track
// (as photo waypoints or for the slide show), locating one photo or a typed date and time
// in the track, the camera clock correction, the help, and photos dropped on the drawing.
#include <cstdint>
#include <functional>

#include "ui/dialogs/selfil.h"

namespace ui {

// What the photo menu uses of other windows; tests replace them.
struct FotoMenuNachbarn {
    // The file dialog for photos (the program's file dialog's browse function).
    DurchsuchenFn durchsuchen;
    // Shows the camera clock correction dialog modally.
    std::function<void()> korr_zeigen;
};
FotoMenuNachbarn& foto_menu_nachbarn();

// The file dialog's request for photos: the title (a text number, its access-key mark
// removed), the JPG filter, the preset from Last_Foto and whether several photos may be
// chosen.
DurchsuchenAuftrag foto_auftrag(int titel_nr, bool mehrere);

// The menu opens: the clock correction needs a photo folder.
void foto_m_Click();
// A menu command by its index: 0 locate a photo, 1 photo waypoints, 2 the dropped photos,
// 3 slide show, 8 clock correction, 9 locate a date and time, 11 help.
void foto_Click(int16_t Index);

// Connects the photo menu, the photo job, its options dialog and the correction dialog.
// durchsuchen: the program's file dialog browse function (empty: the Qt dialog's).
void foto_installieren(DurchsuchenFn durchsuchen);

} // namespace ui
