#pragma once
// Runs GPSBabel, the independent converter, for the interop tests; a test skips visibly when
// it is not installed (Debian's gpsbabel).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace gpsbabeltest {

inline bool da() {
    static const bool d = std::system("command -v gpsbabel >/dev/null 2>&1") == 0;
    return d;
}

// gpsbabel -i <in_fmt> -f <in> -o <out_fmt> -F <out>; true on success.
inline bool konvertieren(const std::string& in_fmt, const std::string& in, const std::string& out_fmt,
                         const std::string& out) {
    const std::string cmd = "gpsbabel -i " + in_fmt + " -f '" + in + "' -o " + out_fmt + " -F '" + out + "' 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace gpsbabeltest

#define PELMORO_NEEDS_GPSBABEL()                                                  \
    do {                                                                          \
        if (!gpsbabeltest::da()) GTEST_SKIP() << "gpsbabel is not installed";     \
    } while (0)
