#!/bin/bash
# Installs what is missing, builds the optimised program and starts it with the given arguments.
set -e
cd "$(dirname "$0")"
. scripts/deps.sh
# Paths below the checkout count as the same for the compiler cache, so another clone reuses it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
pelmoro_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORO_TESTS=OFF -DPELMORO_BENCH=OFF >/dev/null
cmake --build build/release --target pelmoro pelmoro_data
# Names given relative to where run.sh was started stay valid after the program changes folder.
args=()
for a in "$@"; do
    if [ -e "$OLDPWD/$a" ] && [ "${a#/}" = "$a" ]; then args+=("$OLDPWD/$a"); else args+=("$a"); fi
done
exec build/release/bin/pelmoro "${args[@]}"
