#!/bin/sh
# Large lists beside GPSBabel: generates GPX files of waypoints (name, elevation, time,
# comment, description, symbol), then for each size reads the file with GPSBabel
# (gpsbabel -w -i gpx -f in.gpx -o unicsv -F /dev/null) and with Pelmoro (the reading job into
# the list, duplicate checks included), writes it back as GPX with both, and reads and writes
# Pelmoro's own .wp file. Then the same for tracks: a GPX file of as many track points (a
# walk of points a few metres and a second apart with elevation and time, in tracks of
# several segments), read by GPSBabel (gpsbabel -t ...) and by Pelmoro's track jobs into an
# empty track list, written back as GPX, and Pelmoro's own .t file read and written. Each
# figure is the median of the runs; the peak memory is the whole process's maximum resident
# size. Prints both programs' figures and the ratio.
#
#   sh bench/large_lists.sh [sizes...]     default: 10000 100000 1000000; RUNS=n runs each
#   (default 5, and 3 from a million on). The own .wp and .t figures stand beside GPSBabel's
#   GPX figures (it has neither format). ONLY=w or ONLY=t runs only the waypoints or tracks.
# Needs a Release build with the benchmarks: cmake -S . -B build/bench -G Ninja
#   -DCMAKE_BUILD_TYPE=Release -DPELMORO_TESTS=OFF && cmake --build build/bench --target pelmoro_large_lists
set -e
cd "$(dirname "$0")/.."
tool=${PELMORO_LARGE_LISTS:-build/bench/bench/pelmoro_large_lists}
[ -x "$tool" ] || { echo "build $tool first (see the head of this script)"; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed"; exit 1; }
only=${ONLY:-wt}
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

gen_track() { # n file
  python3 - "$1" "$2" <<'PY'
import sys, random, math, time as tm
n, path = int(sys.argv[1]), sys.argv[2]
r = random.Random(11)
seg_len, trk_len = 25000, 100000   # a new segment every 25 000 points, a new track every 100 000
lat, lon, ele, head, t = 46.8, 8.2, 850.0, 0.0, 1588320000  # 2020-05-01 08:00:00 UTC
out = ['<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="gen" xmlns="http://www.topografix.com/GPX/1/1">\n']
with open(path, "w", encoding="utf-8", newline="\n") as f:
    for i in range(n):
        if i % trk_len == 0:
            if i: out.append('    </trkseg>\n  </trk>\n')
            out.append(f'  <trk>\n    <name>Tour {i // trk_len + 1}</name>\n    <trkseg>\n')
        elif i % seg_len == 0:
            out.append('    </trkseg>\n    <trkseg>\n')
            t += 600  # a pause between segments
        head += r.uniform(-0.3, 0.3)
        step = r.uniform(2.0, 8.0)  # metres
        lat += step * math.cos(head) / 111320.0
        lon += step * math.sin(head) / (111320.0 * math.cos(math.radians(lat)))
        ele = min(max(ele + r.uniform(-0.8, 0.8), 200.0), 3500.0)
        t += 1
        out.append(f'      <trkpt lat="{lat:.7f}" lon="{lon:.7f}">\n        <ele>{ele:.1f}</ele>\n'
                   f'        <time>{tm.strftime("%Y-%m-%dT%H:%M:%SZ", tm.gmtime(t))}</time>\n      </trkpt>\n')
        if len(out) > 10000:
            f.write("".join(out)); out = []
    if n: out.append('    </trkseg>\n  </trk>\n')
    out.append('</gpx>\n')
    f.write("".join(out))
PY
}

# median of the seconds (wall clock, to the millisecond) and the peak kilobytes of a command run $runs times: "s kb"
measure() {
  : > "$work/m"
  i=0
  while [ $i -lt $runs ]; do
    t0=$(date +%s%N)
    if ! /usr/bin/time -f "%M" -o "$work/t" "$@" >/dev/null 2>&1; then echo "failed: $*" >&2; exit 1; fi
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000000 )) $(cat "$work/t")" >> "$work/m"
    i=$((i + 1))
  done
  sort -n "$work/m" | awk '{s[NR]=$1; k[NR]=$2} END {m=int((NR+1)/2); print s[m] / 1000, k[m]}'
}

row() { # label pelmoro-figures gpsbabel-figures
  set -- "$1" $2 $3
  awk -v l="$1" -v ps="$2" -v pk="$3" -v gs="$4" -v gk="$5" 'BEGIN {
    printf "%-26s %8.3f s %7.0f MB | %8.3f s %7.0f MB | GPSBabel/Pelmoro time %5.1f, memory %4.2f\n",
      l, ps, pk / 1024, gs, gk / 1024, (ps > 0 ? gs / ps : 0), (pk > 0 ? gk / pk : 0) }'
}

echo "runs: ${RUNS:-5 (3 from a million on)} (median); columns: Pelmoro | GPSBabel | ratio (above 1: Pelmoro faster / smaller)"
for n in $sizes; do
  if [ -n "$RUNS" ]; then runs=$RUNS; elif [ "$n" -ge 1000000 ]; then runs=3; else runs=5; fi
  case $only in *w*) ;; *) continue ;; esac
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
  rm -f "$work"/*
done
for n in $sizes; do
  if [ -n "$RUNS" ]; then runs=$RUNS; elif [ "$n" -ge 1000000 ]; then runs=3; else runs=5; fi
  case $only in *t*) ;; *) continue ;; esac
  gpx="$work/trk$n.gpx"
  gen_track "$n" "$gpx"
  size=$(du -m "$gpx" | cut -f1)
  # The first run writes the own file and says what it read (points, tracks).
  read=$("$tool" -t "$gpx" "$work/own$n.t" | sed -n 's/^read \([0-9]*\) track points (\([0-9]*\) tracks).*/\1 points in \2 tracks read/p')
  echo "--- $n track points ($size MB GPX; $read)"
  g_read=$(measure gpsbabel -t -i gpx -f "$gpx" -o unicsv -F /dev/null)
  g_write=$(measure gpsbabel -t -i gpx -f "$gpx" -o gpx -F "$work/g$n.gpx")
  p_read=$(measure "$tool" -t "$gpx")
  p_rw=$(measure "$tool" -t "$gpx" "$work/p$n.gpx")
  p_t=$(measure "$tool" -t "$work/own$n.t")
  p_trw=$(measure "$tool" -t "$work/own$n.t" "$work/p$n.t")
  row "read GPX track" "$p_read" "$g_read"
  row "read and write GPX track" "$p_rw" "$g_write"
  row "read own .t" "$p_t" "$g_read"
  row "read and write own .t" "$p_trw" "$g_write"
  rm -f "$work"/*
done
