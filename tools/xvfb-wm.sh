#!/usr/bin/env bash
# Runs a command on a private X display (Xvfb) with a window manager that is
# seen to be up first: a window made before the manager has claimed the
# screen can meet X errors on the manager's own properties (BadAtom), which
# end the process. A settings daemon announces the desktop settings of
# tools/xvfb-settings.conf on it.
#   bash tools/xvfb-wm.sh COMMAND...
# ctest starts every window test through this script (the test binaries'
# CROSSCOMPILING_EMULATOR), so each test process has a screen of its own and
# window tests run side by side with everything else. The server tells the
# number it took (-displayfd), so many of these can start at once. Listing a
# binary's tests opens no window: that runs without a display.
set -euo pipefail
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done

fifo="$(mktemp -u)"
mkfifo "$fifo"
server=""
manager=""
settings=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$settings" ] && kill "$settings" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -f "$fifo"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
# A process given no display (the stress run's, for one) has the toolkit try
# ":0": a test's server must never be found there. Test servers take a number
# from 100 up, drawn at random so that many starting at once seldom try the
# same one; the server's lock file settles a tie, and the loser tries again.
# -noreset: a server left with no client (a manager gone, between two toolkit
# starts of one test program) keeps its atoms instead of starting afresh
# without the manager's.
number=""
for _ in $(seq 1 20); do
  Xvfb ":$((100 + RANDOM % 9000))" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  server=$!
  read -r number <"$fifo" || true
  [ -n "$number" ] && break
  wait "$server" 2>/dev/null || true
  server=""
done
if [ -z "$number" ]; then
  echo "xvfb-wm.sh: the X server did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
# Started before the window manager, so it holds the display's settings by
# the time the manager is seen to be up.
xsettingsd -c "$(dirname "$0")/xvfb-settings.conf" >/dev/null 2>&1 &
settings=$!
evilwm -fn fixed >/dev/null 2>&1 &
manager=$!
# The toolkit looks up the manager's protocol atoms only if they exist: a
# window made on a display no manager has claimed meets BadAtom and ends the
# process, so a manager that does not come up fails here, plainly. A loaded
# machine may take seconds to start one.
manager_up=""
for _ in $(seq 1 1500); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    manager_up=yes
    break
  fi
  sleep 0.02
done
if [ -z "$manager_up" ]; then
  echo "xvfb-wm.sh: the window manager did not come up on $DISPLAY" >&2
  exit 1
fi
status=0
"$@" || status=$?
exit "$status"
