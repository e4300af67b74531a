#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb) with a window manager that is
# seen to be up first: a window made before the manager has claimed the
# screen can meet X errors on the manager's own properties (BadAtom), which
# end the process.
#   bash tools/xvfb-wm.sh COMMAND...
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  evilwm -fn fixed >/dev/null 2>&1 &
  for _ in $(seq 1 250); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.02
  done
  exec "$@"' _ "$@"
