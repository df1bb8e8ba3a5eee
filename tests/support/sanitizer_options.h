#pragma once
// The sanitizers' settings of a test program, compiled into its main: CTest's test discovery
// sets only the first variable of an environment list, so the variables could not carry them.
// A variable set by hand (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still overrides them.
#define PELMORO_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

PELMORO_SANITIZER_HOOK __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
PELMORO_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
PELMORO_SANITIZER_HOOK __lsan_default_options() {
    return "suppressions=" PELMORO_TEST_DATA "/../lsan.supp:print_suppressions=0";
}
