/*
 * Maps packet ids and command numbers to the numbering of the identified receiver, which it reads
 * from the shared protocol table.
 */
#include "gps/protocol.h"

#include "gps/state.h"

namespace gps {

int16_t garmin_pid(int16_t id) {
    if (state().prot(-1, -1) != 2 || id < 10 || id > 35) return id;
    // Translate an id just once: 27 becomes 35, and a second pass would turn that into 43.
    switch (id) {
    case 10: return 11;
    case 14: return 20;
    case 17: return 24;
    case 19: return 27;
    case 27: return 35;
    case 29: return 37;
    case 30: return 39;
    case 35: return 43;
    default: return id;
    }
}

int16_t garmin_cmd(int16_t cmd) {
    if (state().prot(0, -1) != 11) return cmd;
    switch (cmd) {
    case 3: return 17;
    case 4: return 8;
    case 5: return 20;
    case 7: return 21;
    case 8: return 26;
    default: return cmd;
    }
}

} // namespace gps
