#!/bin/sh
# with_window_manager.sh SCREEN PROGRAM [ARGUMENTS...]
# Runs PROGRAM on a virtual display of SCREEN pixels (such as 800x600) with the openbox window
# manager, as on a person's desktop: the window manager draws the title bars, places the
# windows, minimises, maximises and stacks them, each in its own time. Ends with PROGRAM's exit
# status, or 77 (skipped) where Xvfb or openbox is not installed.
set -u
screen=$1
shift
command -v xvfb-run >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 || {
  echo "with_window_manager.sh: xvfb-run or openbox is not installed" >&2
  exit 77
}
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
  openbox >/dev/null 2>&1 &
  manager=$!
  sleep 1  # the window manager takes the display
  "$@"
  status=$?
  kill "$manager" 2>/dev/null
  exit "$status"
' with_window_manager "$@"
