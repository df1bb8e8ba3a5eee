#include "model/standins.h"

#include "model/list_rows.h"
#include "platform/text.h"

namespace model {

Standins& standin() {
    static Standins s;
    return s;
}

HourglassPointer::HourglassPointer() {
    if (standin().hourglass) standin().hourglass(true);
}

HourglassPointer::~HourglassPointer() {
    if (standin().hourglass) standin().hourglass(false);
}

} // namespace model
