#!/usr/bin/env bash
# Runs a command on an X display of its own: starts Xvfb on a display number
# the server picks itself (-displayfd, so that servers started side by side
# never race for one number), runs the command with DISPLAY set to it, stops
# the server and exits with the command's status. CTest runs every GUI test
# binary (and every group of the journeys) through this script, so that
# binaries which type into windows through the X server run in parallel
# without their keystrokes landing in one another's windows.
#
# The server's key auto-repeat is off (-r): the tests press and release keys
# through XTest, and on a busy machine a release that comes later than the
# repeat delay made the server repeat the key ("../eeeelsss..." typed for
# "../else...").
#
#   scripts/own-display.sh <command> [arguments...]
set -u

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi

numberfile=$(mktemp /tmp/lv-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -r 3>"$numberfile" \
  >/dev/null 2>&1 &
server=$!

stop_server() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$numberfile"
}
trap stop_server EXIT
trap 'exit 143' TERM INT HUP

# The server writes its number once it accepts connections.
number=""
for _ in $(seq 1 300); do
  number=$(head -n 1 "$numberfile" 2>/dev/null)
  if [ -n "$number" ]; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "$0: Xvfb did not start" >&2
  exit 2
fi

export DISPLAY=":$number"
unset XAUTHORITY
"$@"
