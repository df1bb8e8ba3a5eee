#!/bin/sh
# Large lists beside GPSBabel: generates GPX files of waypoints (name, elevation, time,
# comment, description, symbol), then for each size reads the file with GPSBabel
# (gpsbabel -w -i gpx -f in.gpx -o unicsv -F /dev/null) and with Pelmoro (the reading job into
# the list, duplicate checks included), writes it back as GPX with both, and reads and writes
# Pelmoro's own .wp file. Each figure is the median of the runs; the peak memory is the
# whole process's maximum resident size. Prints both programs' figures and the ratio.
#
#   sh bench/large_lists.sh [sizes...]     default: 10000 100000 1000000; RUNS=n runs each
#   (default 5). The own .wp figures stand beside GPSBabel's GPX figures (it has no .wp).
# Needs a Release build with the benchmarks: cmake -S . -B build/bench -G Ninja
#   -DCMAKE_BUILD_TYPE=Release -DPELMORO_TESTS=OFF && cmake --build build/bench --target pelmoro_large_lists
set -e
cd "$(dirname "$0")/.."
tool=${PELMORO_LARGE_LISTS:-build/bench/bench/pelmoro_large_lists}
[ -x "$tool" ] || { echo "build $tool first (see the head of this script)"; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed"; exit 1; }
runs=${RUNS:-5}
sizes=${*:-10000 100000 1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gen() { # n file
  python3 - "$1" "$2" <<'PY'
import sys, random
n, path = int(sys.argv[1]), sys.argv[2]
r = random.Random(7)
syms = ["Waypoint", "Flag, Blue", "Restaurant", "Campground", "Summit"]
with open(path, "w", encoding="utf-8", newline="\n") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="gen" xmlns="http://www.topografix.com/GPX/1/1">\n')
    for i in range(n):
        lat, lon = r.uniform(-60, 70), r.uniform(-180, 180)
        f.write(f'  <wpt lat="{lat:.6f}" lon="{lon:.6f}">\n    <ele>{r.randint(0, 4000)}</ele>\n'
                f'    <time>20{10 + i % 15:02d}-{1 + i % 12:02d}-{1 + i % 28:02d}T{i % 24:02d}:{i % 60:02d}:{(i * 7) % 60:02d}Z</time>\n'
                f'    <name>WP{i:07d}</name>\n    <cmt>Comment {i} H\u00fctte am See</cmt>\n'
                f'    <desc>Description of point {i}</desc>\n    <sym>{syms[i % len(syms)]}</sym>\n  </wpt>\n')
    f.write('</gpx>\n')
PY
}

# median of the seconds and the peak kilobytes of a command run $runs times: "s kb"
measure() {
  : > "$work/m"
  i=0
  while [ $i -lt $runs ]; do
    /usr/bin/time -f "%e %M" -o "$work/t" "$@" >/dev/null 2>&1
    cat "$work/t" >> "$work/m"
    i=$((i + 1))
  done
  sort -n "$work/m" | awk '{s[NR]=$1; k[NR]=$2} END {m=int((NR+1)/2); print s[m], k[m]}'
}

row() { # label pelmoro-figures gpsbabel-figures
  set -- "$1" $2 $3
  awk -v l="$1" -v ps="$2" -v pk="$3" -v gs="$4" -v gk="$5" 'BEGIN {
    printf "%-26s %8.2f s %7.0f MB | %8.2f s %7.0f MB | GPSBabel/Pelmoro time %5.1f, memory %4.2f\n",
      l, ps, pk / 1024, gs, gk / 1024, (ps > 0 ? gs / ps : 0), (pk > 0 ? gk / pk : 0) }'
}

echo "runs: $runs (median); columns: Pelmoro | GPSBabel | ratio (above 1: Pelmoro faster / smaller)"
for n in $sizes; do
  gpx="$work/in$n.gpx"
  gen "$n" "$gpx"
  size=$(du -m "$gpx" | cut -f1)
  echo "--- $n waypoints ($size MB GPX)"
  "$tool" "$gpx" "$work/own$n.wp" >/dev/null
  g_read=$(measure gpsbabel -w -i gpx -f "$gpx" -o unicsv -F /dev/null)
  g_write=$(measure gpsbabel -w -i gpx -f "$gpx" -o gpx -F "$work/g$n.gpx")
  p_read=$(measure "$tool" "$gpx")
  p_rw=$(measure "$tool" "$gpx" "$work/p$n.gpx")
  p_wp=$(measure "$tool" "$work/own$n.wp")
  p_wprw=$(measure "$tool" "$work/own$n.wp" "$work/p$n.wp")
  row "read GPX" "$p_read" "$g_read"
  row "read and write GPX" "$p_rw" "$g_write"
  row "read own .wp" "$p_wp" "$g_read"
  row "read and write own .wp" "$p_wprw" "$g_write"
done
