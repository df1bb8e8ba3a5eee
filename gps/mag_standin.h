#pragma once
// Stand-in for the Magellan sentence link until it is built: the one exchange the receiver
// identification makes of it. Without an installed link the Magellan receiver gives no
// answer.
#include <functional>
#include <string>

namespace gps {

struct MagStandin {
    // Sends the sentence body cmd and waits for a reply sentence with the word (none: no
    // wait); the reply, "" without one.
    std::function<std::string(const std::string& cmd, const std::string& wort)> mag_comm;
};

MagStandin& mag_standin();

} // namespace gps
