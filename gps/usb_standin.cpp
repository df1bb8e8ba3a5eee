/*
 * Holds the one shared set of transport callbacks, empty until assigned.
 */
#include "gps/usb_standin.h"

namespace gps {

UsbStandin& usb_standin() {
    static UsbStandin s;
    return s;
}

} // namespace gps
