#pragma once
// The program's own binary track file (.t, its backup .tb): a header "PELmoro track" with its
// version and title, then point records; saving into a file that holds data appends a block.
// The reader also takes the older layouts (versions below 203 and below 200) and repairs old
// files that a later version extended without block markers.
#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde track_file_lesen(TrackLeseJob& job);
void track_file_schreiben(TrackSchreibJob& job);

} // namespace formats
