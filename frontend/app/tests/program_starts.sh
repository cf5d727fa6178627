#!/usr/bin/env bash
# Starts the program with an empty home and the offscreen display, lets it run past its start
# routine, and checks that it is still up and has made its workspace: the data folder seeded
# with the sample case and the engine copy.
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share QT_QPA_PLATFORM=offscreen \
  "$program" >"$home/out.txt" 2>&1 &
pid=$!
sleep 5
kill -0 "$pid" || { echo "IO_Morventa ended early:"; cat "$home/out.txt"; exit 1; }
work=$home/Documents/Vantorell/IO_Morventa
for f in "$work/IO.Morv" "$work/DataFolder/morv2.dat" "$work/DataFolder/NIS090.AT2"; do
  [ -e "$f" ] || { echo "missing $f"; ls -R "$home"; exit 1; }
done
[ -x "$work/IO.Morv" ] || { echo "$work/IO.Morv is not executable"; exit 1; }
echo "IO_Morventa is up; workspace $work made"
