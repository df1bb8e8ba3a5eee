#include "formats/wp_file.h"

#include "platform/error.h"

namespace formats {

LeseEnde wp_file_lesen(LeseJob& job) {
    throw platform::Error("not built yet");
}

void wp_file_schreiben(SchreibJob& job) {
    throw platform::Error("not built yet");
}

} // namespace formats
