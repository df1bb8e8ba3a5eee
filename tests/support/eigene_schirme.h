#pragma once
// Window tests that run in a process of their own whose offscreen platform has the screens of
// a file in tests/data: the screens found by their geometries, rectangles as text, and the
// faults, each written to the error output and counted (the process's result).
#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// Counts the checks that fail and writes each to the error output.
class Fehler {
public:
    void operator()(bool gut, const std::string& was) {
        if (gut) return;
        ++anzahl;
        std::fprintf(stderr, "FAULT: %s\n", was.c_str());
    }
    int anzahl = 0;
};

inline std::string rechteck_text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The screens of these geometries, in this order (one missing is a fault).
inline std::vector<QScreen*> schirme_mit(std::initializer_list<QRect> gebiete, Fehler& pruefen) {
    std::vector<QScreen*> schirme;
    for (const QRect& g : gebiete)
        for (QScreen* sc : QGuiApplication::screens())
            if (sc->geometry() == g) schirme.push_back(sc);
    pruefen(schirme.size() == gebiete.size(), "the screens of the file");
    return schirme;
}

// Runs `pruefung` (its result: the number of faults) in a process of its own, whose offscreen
// platform has the screens of `datei` (in tests/data), and expects no fault.
inline void mit_schirmen(const char* datei, const std::function<int()>& pruefung) {
    const QByteArray vorher = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + PELMORO_TEST_DATA + "/" + datei);
    const std::string stil = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(pruefung()), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, stil);
    qputenv("QT_QPA_PLATFORM", vorher);
}

} // namespace testsupport
