#pragma once
// The program's own binary track file (.t, its backup .tb): a header "PELmoro track" with its
// version and title, then point records; saving into a file that holds data appends a block.
// The reader also takes the older layouts (versions below 203 and below 200) and repairs old
// files that a later version extended without block markers.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "formats/track_jobs.h"

namespace formats {

TrackLeseEnde track_file_lesen(TrackLeseJob& job);
void track_file_schreiben(TrackSchreibJob& job);

// Number of record places the reader has read from since the start, over all its passes (the
// forward reading, the tries of an old file's repair search and the second reading of the
// one that wins). Tests count with it that the search reads each place about once.
uint64_t track_records_gezaehlt();
// Number of places the repair search has noted, over all its runs: after a try that does not
// end the search, each place it read is noted for the tries after it. With the places read,
// the work of the search; tests count with both what it does between a click and the stop.
uint64_t track_plaetze_gemerkt();

// Called at every record place the reader reads from, after it is counted; for tests that
// stop the reading at a given place. An empty function calls nothing.
void track_records_beobachten(std::function<void()> beobachter);

// The repair search of an old file lets window events run (which deliver a click on Cancel)
// every this many record places it looks at, and the second reading of the try that wins
// too: a few milliseconds of reading (bench/track_bench.cpp, BM_TrackFileRepairSearch).
inline constexpr uint32_t track_halt_abstand = 16384;
// The events run sooner when the texts read since their last run reach this many bytes: the
// second reading takes in every text of the try that won, which may be long.
inline constexpr size_t track_halt_bytes = size_t{1} << 20;

} // namespace formats
