#!/bin/bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test with CTest, twice (the benchmarks are built, not run).
set -e
cd "$(dirname "$0")"
. scripts/deps.sh
# Paths below the checkout count as the same for the compiler cache, so another clone reuses it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
pelmoro_install_deps
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORO_SANITIZE=ON >/dev/null
cmake --build build/test
# The decimal-comma locales the tests need, made in build/ when the system lacks them.
pelmoro_test_locales build/locale
export PELMORO_TEST_LOCALES=1
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 120
# Once more under a German locale, the C library's numbers left on its decimal comma: the
# first run sets them back to C as the program does at start, this one proves each conversion.
(
    unset LC_ALL LC_NUMERIC
    export LANG=de_DE.UTF-8 PELMORO_TEST_KEEP_LC_NUMERIC=1
    ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 120
)
