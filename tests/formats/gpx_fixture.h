#pragma once
// Helpers of the GPX tests: the well-formedness check by xmllint (skipped with a note when it
// is not installed) and the fixture folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gpxtest {

inline bool xmllint_da() {
    static const bool da = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    return da;
}

// True when xmllint finds the file well-formed; also true, after a note, when xmllint is
// missing (Debian's libxml2-utils).
inline testing::AssertionResult wohlgeformt(const std::string& path) {
    if (!xmllint_da()) {
        static bool gesagt = false;
        if (!gesagt) std::fprintf(stderr, "note: xmllint not installed, GPX well-formedness not checked\n");
        gesagt = true;
        return testing::AssertionSuccess();
    }
    const std::string cmd = "xmllint --noout '" + path + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return testing::AssertionFailure() << "xmllint could not be started";
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int rc = pclose(p);
    if (rc == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << " is not well-formed:\n" << out;
}

inline std::string fixture(const std::string& name) {
    return std::string(PELMORO_TEST_DATA) + "/gpx/" + name;
}

} // namespace gpxtest
