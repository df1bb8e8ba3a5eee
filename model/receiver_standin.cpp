/*
 * Keeps one shared instance, built with its defaults on first use.
 */
#include "model/receiver_standin.h"

namespace model {

ReceiverStandin& receiver_standin() {
    static ReceiverStandin r;
    return r;
}

} // namespace model
