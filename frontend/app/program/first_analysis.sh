#!/bin/sh
# first_analysis.sh SHOTS PROGRAM
# The first-analysis scenario on a display server as a bare Xvfb gives it, without a window
# manager: PROGRAM (the scenario's tests) on a virtual screen of 1280x1024 pixels, its pictures
# made anew in SHOTS. The README's picture targets run it, and so does the test suite, so that
# neither can break unseen. Ends with PROGRAM's exit status, or 77 (skipped) where Xvfb is not
# installed.
set -u
shots=$1
program=$2
command -v xvfb-run >/dev/null 2>&1 || {
  echo "first_analysis.sh: xvfb-run is not installed" >&2
  exit 77
}
rm -rf "$shots"
QT_QPA_PLATFORM=xcb MORV_SCREENSHOTS=$shots exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
