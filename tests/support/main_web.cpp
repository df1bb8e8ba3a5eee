// The main of the web map tests: the browser engine needs shared graphics contexts before the
// application exists, and cannot start its sandbox when the tests run as root (CI).
#include <QApplication>
#include <gtest/gtest.h>

#include "support/comma_locale.h"
#include "support/scripted_boxes_fixture.h"

// The browser engine is not built with the sanitizers: its own allocator pairs new and delete
// of different static types, which AddressSanitizer's size check takes for a fault, and it
// keeps process-wide objects to the end. Both are left to it, for this executable only.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0:detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_suppressions() {
    // The C library's name list of a locale object that the printing plugin's PKCS#11 kit keeps.
    return "leak:libQt6WebEngineCore\nleak:libfontconfig\nleak:libglib\nleak:libdbus\nleak:libudev\n"
           "leak:libp11-kit\nleak:__argz_add_sep\n";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    testsupport::numbers_as_at_start();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::scripted_boxes_for_every_test();
    return RUN_ALL_TESTS();
}
