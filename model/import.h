#pragma once
// Waypoints entering the list from files, receivers, the clipboard and the fill and photo
// jobs: wayp_import merges one transfer waypoint at a time, inside a batch that ends with a
// summary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/waypoints.h"

namespace model {

// The batch state of wayp_import, kept between its calls for the whole run.
struct ImportBatch {
    int32_t added = 0;
    int32_t replaced = 0;
    int32_t skipped = 0;
    int32_t bound = 0;            // search bound
    bool bound_set = false;       // a call of this batch has set the bound
    // The name list of the batch: the names of waypoints 0 .. names_built_to as the list holds
    // them, and the names given to waypoints kept as well under a new name.
    int32_t names_bound = 0;      // the search bound the name list belongs to
    int32_t names_built_to = -1;
    std::unordered_set<std::string> names_extra;
    int16_t antwort[2] = {0, 0};  // remembered answer codes: [0] match by key, [1] by position
    bool update_only = false;     // started with -20
    std::string changed_routes;   // routes whose keys replacements changed, for text 2040
    bool long_warned = false;     // the warning about too long names was shown
    bool chars_warned = false;    // the warning about characters was shown
    bool active = false;          // a batch is open (its lookup tables are in use)
};

ImportBatch& import_batch();
// A fresh batch state with no remembered answers (tests; a new run).
void reset_import_batch();

// Merges rec into the list. modus: -10 start a batch, -20 start an update-only batch, -1 one
// waypoint compared with the whole list, -3 the same and its row marked, 0 one waypoint of a
// batch compared with the list as it was at the batch start, -2 the same and its row marked,
// 1 and above end the batch (2 leaves the skipped count out of the summary, 3 gives the
// summary also when waypoints were only added). After a waypoint call rec's name and comment
// are those under which it stands in the list; after an end call rec's comment holds the
// summary or is empty. Does not set wayp_geaendert.
void wayp_import(wayp_io_rec& rec, int16_t modus);

// A reader is about to hand over about `more` waypoints: room for them is made in the list
// and the lookup tables at once, instead of growing them step by step. Changes no result.
void import_expect(size_t more);

// True while a batch is open and its lookup tables follow the list (name_eindeutig then
// looks keys up there instead of scanning the list).
bool import_tables_active();

class NameResume;
// While a batch is open: the names count-ups of unique names found taken, each forgotten
// when it becomes free again; nullptr outside a batch.
NameResume* import_name_resume();

} // namespace model
