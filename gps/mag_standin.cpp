/*
 * Keeps one shared MagStandin, created on first call; mag_comm starts empty.
 */
#include "gps/mag_standin.h"

namespace gps {

MagStandin& mag_standin() {
    static MagStandin s;
    return s;
}

} // namespace gps
