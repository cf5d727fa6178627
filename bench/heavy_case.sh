#!/usr/bin/env bash
# heavy_case.sh - the heaviest engine case the front end allows in practice, timed against the
# engine of an earlier commit built on the same machine in the same run.
#
# The case: 99 saturated Ramberg-Osgood sand layers of 1 m over an elastic base, drainage with a
# free surface (KUBC 2), reversal stresses renewed after every pass (IRVMAX 1), Rayleigh damping,
# the Nishi-Akashi record (40.96 s) padded with zeros to 600 s at 0.01 s: 60,001 passes; and its
# hyperbolic variant (the same deck with IHYS 1).
#
# The script exports the earlier commit (BASE_REF, default the last commit before the faster
# Ramberg-Osgood renewal) with `git archive`, builds its IO.Morv in a temporary folder, builds
# this tree's IO.Morv, and runs both engines on both decks RUNS times, alternating, each run in a
# fresh folder. It prints every wall time, the range of each, and the range and median of the
# speed-up (earlier time over new time of the same round). The machine is shared: the ranges
# say how much the load moved the figures. Nothing is asserted.
#
# Options:
#   --runs N        rounds (default 3)
#   --seconds S     length of the padded record (default 600: 60,001 passes)
#   --callgrind S   also count instructions with callgrind on an S-second case (e.g. 20), a
#                   measure the machine's load does not move
#   --no-build      use build/engine/IO.Morv as it is
# Environment: BASE_REF (commit of the earlier engine), KEEP_RUN=1 keeps the temporary folder.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=3 seconds=600 cg="" build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --callgrind) cg=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: $0 [--runs N] [--seconds S] [--callgrind S] [--no-build]" >&2; exit 2 ;;
  esac
done
base_ref="${BASE_REF:-02b31e4}"
work="$(mktemp -d "${TMPDIR:-/tmp}/morv_heavy.XXXXXX")"
[ -n "${KEEP_RUN:-}" ] && echo "run folder $work" >&2 || trap 'rm -rf "$work"' EXIT

# The two engines.
mkdir -p "$work/base-src"
git -C "$here" archive "$base_ref" | tar -x -C "$work/base-src"
echo "building the engine of $base_ref ..." >&2
cmake -S "$work/base-src" -B "$work/base-build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/base-build" --target IO.Morv -j4 >/dev/null
if [ "$build" = 1 ]; then
  echo "building this tree's engine ..." >&2
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$here/build" --target IO.Morv -j4 >/dev/null
fi
old="$work/base-build/engine/IO.Morv"
new="$here/build/engine/IO.Morv"
[ -x "$new" ] || { echo "no engine at $new" >&2; exit 1; }

# deck IHYS FILE: the heavy deck in the card columns, lines ending with CR LF as the front end
# writes them.
deck() {
  {
    printf '%-60s%1s%1s%3s%5s%5s%5s\r\n' "Heavy case: 99 saturated layers, IHYS $1, KUBC 2" "" "" "" 1 0 0
    printf '%1s%1s%1s%1s %5s%5s%5s%10s%10s%10s%10s%10s\r\n' 1 2 1 2 99 99 40 9.81 1.0 0.0 0.0 0.00095
    printf '10  1 4096 0.01%4s.      9.81          (5E15.6)           4NIS090.AT2\r\n' "$seconds"
    for i in $(seq 1 99); do
      g0=$((4000 + 100 * i))
      printf '    %1s     010       %10s%10s%10s%10s%10s%10s\r\n' "$1" 1.0 1.9 0.0 35.0 0.5 "$g0."
      printf '%10s%10s%10s%10s%10s%10s%10s\r\n' 2.17 0.4 2.5 3.0 0.45 1.0E-4 0.03
      printf '%10s%10s%10s%10s%10s\r\n' 3.0 1.0E-5 28.0 0.15 0.06
    done
    printf '%10s%10s\r\n' 2.0 51020.41
  } > "$2"
}
deck 2 "$work/ro.FORT.5"
deck 1 "$work/hd.FORT.5"

# run ENGINE DECK FOLDER: one run in a fresh folder; prints the wall time in seconds.
run() {
  rm -rf "$3"
  mkdir -p "$3"
  cp "$2" "$3/FORT.5"
  cp "$here/engine/tests/data/NIS090.AT2" "$3/"
  local t0 t1 rc=0
  t0=$(date +%s%N)
  (cd "$3" && "$1" </dev/null >stdout.txt 2>stderr.txt) || rc=$?
  t1=$(date +%s%N)
  [ "$rc" -eq 0 ] || { echo "IO.Morv ($1) ended with exit code $rc: $(tail -3 "$3/stderr.txt")" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) / 1e9 }'
}

passes=$((seconds * 100 + 1))
echo "heavy case, $passes passes; $base_ref against $(git -C "$here" rev-parse --short HEAD)$(git -C "$here" diff --quiet HEAD -- engine || echo '+changes'); $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
for v in ro hd; do
  name=$([ "$v" = ro ] && echo "Ramberg-Osgood" || echo "hyperbolic")
  olds="" news="" ratios=""
  for k in $(seq 1 "$runs"); do
    to=$(run "$old" "$work/$v.FORT.5" "$work/$v-old")
    tn=$(run "$new" "$work/$v.FORT.5" "$work/$v-new")
    echo "  $name round $k: earlier $to s, new $tn s"
    olds="$olds $to" news="$news $tn" ratios="$ratios $(awk -v a="$to" -v b="$tn" 'BEGIN { printf "%.2f", a / b }')"
  done
  same=$(cmp -s "$work/$v-old/F.20" "$work/$v-new/F.20" && echo "identical" || echo "differ")
  echo "$olds" | tr ' ' '\n' | grep . | sort -g | awk -v n="$name" 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%-15s earlier %6.2f-%6.2f s\n", n, lo, hi }'
  echo "$news" | tr ' ' '\n' | grep . | sort -g | awk -v p="$passes" 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%-15s new     %6.2f-%6.2f s (%.0f-%.0f passes/s)\n", "", lo, hi, p / hi, p / lo }'
  echo "$ratios" | tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%-15s speed-up %.2f-%.2fx, median %.2fx\n", "", v[1], v[NR], m }'
  echo "                F.20 of the two engines: $same; peak memory and output of the new run:"
  ( cd "$work/$v-new" && /usr/bin/time -f '%M' -o time.txt "$new" </dev/null >/dev/null 2>&1 \
      && printf '                %s kB, %s bytes\n' "$(cat time.txt)" "$(cat F.6 F.20 MORVENTA.tim MORVENTA.max MORVENTA.tmp | wc -c)" )
done

if [ -n "$cg" ]; then
  command -v valgrind >/dev/null || { echo "valgrind is needed for --callgrind" >&2; exit 1; }
  sed "s/^\(10  1 4096 0.01\)...../\1$(printf '%4s' "$cg")./" "$work/ro.FORT.5" > "$work/ro-short.FORT.5"
  sed "s/^\(10  1 4096 0.01\)...../\1$(printf '%4s' "$cg")./" "$work/hd.FORT.5" > "$work/hd-short.FORT.5"
  echo "instructions (callgrind), $((cg * 100 + 1)) passes:"
  for v in ro hd; do
    for e in old new; do
      exe=$([ "$e" = old ] && echo "$old" || echo "$new")
      d="$work/cg-$v-$e"
      rm -rf "$d"; mkdir -p "$d"
      cp "$work/$v-short.FORT.5" "$d/FORT.5"; cp "$here/engine/tests/data/NIS090.AT2" "$d/"
      (cd "$d" && valgrind --tool=callgrind --callgrind-out-file=cg.out "$exe" </dev/null >/dev/null 2>cg.err)
      n=$(grep -m1 '^summary:' "$d/cg.out" | awk '{ print $2 }')
      echo "  $v $e $n"
      eval "cg_${v}_$e=$n"
    done
    awk -v a="$(eval echo \$cg_${v}_old)" -v b="$(eval echo \$cg_${v}_new)" -v v="$v" 'BEGIN { printf "  %s: %.2fx fewer instructions\n", v, a / b }'
  done
fi
