#pragma once
// The program's own binary track file (.t, its backup .tb): a header "PELmoro track" with its
// version and title, then point records; saving into a file that holds data appends a block.
// The reader also takes the older layouts (versions below 203 and below 200) and repairs old
// files that a later version extended without block markers.
#include <cstdint>

#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde track_file_lesen(TrackLeseJob& job);
void track_file_schreiben(TrackSchreibJob& job);

// Number of record places the reader has read from since the start, over all its passes (the
// forward reading, the tries of an old file's repair search and the second reading of the
// one that wins). Tests count with it that the search reads each place about once.
uint64_t track_records_gezaehlt();

} // namespace formats
