#pragma once
// The dialogs of the track editing: the altitude question of the alignment and the track
// chooser after a receiver download.

namespace ui {

// Makes the alignment ask in Alt_Align and the track download choose in SelTrack.
void track_edit_dialoge_installieren();

} // namespace ui
