#!/usr/bin/env bash
# heavy_case.sh - the heaviest engine case the front end allows in practice, measured.
#
# 99 saturated Ramberg-Osgood sand layers of 1 m over an elastic base, drainage with a free
# surface (KUBC 2), reversal stresses renewed after every pass (IRVMAX 1), Rayleigh damping,
# the Nishi-Akashi record (40.96 s) padded with zeros to 600 s at 0.01 s: 60,001 passes.
# Prints passes per second, bytes written and peak memory. Nothing is asserted.
#
# Usage: bash bench/heavy_case.sh [path/to/IO.Morv]   (default: build/engine/IO.Morv)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="$(realpath "${1:-$here/build/engine/IO.Morv}")"
[ -x "$exe" ] || { echo "no engine at $exe (build first)" >&2; exit 1; }
run="$(mktemp -d "${TMPDIR:-/tmp}/morv_heavy.XXXXXX")"
[ -n "${KEEP_RUN:-}" ] && echo "run folder       $run" >&2 || trap 'rm -rf "$run"' EXIT
cp "$here/engine/tests/data/NIS090.AT2" "$run/"

# Cards in their columns; lines end with CR LF as the front end writes them.
{
  printf '%-60s%1s%1s%3s%5s%5s%5s\r\n' "Heavy case: 99 saturated R-O layers, KUBC 2" "" "" "" 1 0 0
  printf '%1s%1s%1s%1s %5s%5s%5s%10s%10s%10s%10s%10s\r\n' 1 2 1 2 99 99 40 9.81 1.0 0.0 0.0 0.00095
  printf '10  1 4096 0.01 600.      9.81          (5E15.6)           4NIS090.AT2\r\n'
  for i in $(seq 1 99); do
    g0=$((4000 + 100 * i))
    printf '    2     010       %10s%10s%10s%10s%10s%10s\r\n' 1.0 1.9 0.0 35.0 0.5 "$g0."
    printf '%10s%10s%10s%10s%10s%10s%10s\r\n' 2.17 0.4 2.5 3.0 0.45 1.0E-4 0.03
    printf '%10s%10s%10s%10s%10s\r\n' 3.0 1.0E-5 28.0 0.15 0.06
  done
  printf '%10s%10s\r\n' 2.0 51020.41
} > "$run/FORT.5"

cd "$run"
set +e
/usr/bin/time -f '%e %M' -o time.txt "$exe" >stdout.txt 2>stderr.txt
rc=$?
set -e
read -r secs peakkb < time.txt
passes=$(awk 'NR == 3 { print $3 }' F.20 2>/dev/null || echo 0)
bytes=$(cat F.6 F.20 MORVENTA.tim MORVENTA.max MORVENTA.tmp 2>/dev/null | wc -c)
echo "exit code        $rc"
echo "passes           $passes"
echo "elapsed          $secs s"
awk -v p="$passes" -v s="$secs" 'BEGIN { if (s > 0) printf "passes per s     %.0f\n", p / s }'
echo "bytes written    $bytes"
for f in F.6 F.20 MORVENTA.tim MORVENTA.max MORVENTA.tmp; do
  [ -f "$f" ] && printf '  %-14s %12d\n' "$f" "$(wc -c < "$f")"
done
echo "peak memory      $peakkb kB"
[ "$rc" -eq 0 ] || { echo "engine failed:"; tail -5 stderr.txt; tail -5 F.6; }
