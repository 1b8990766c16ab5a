#!/usr/bin/env bash
# The show in a window as the agent sees it: kdwtsa runs in a window on a virtual X server, and
# the server's screen must come to show the title slide exactly as the headless run draws it.
# Usage: kdwtsa_xvfb_test.sh SUITE_DIR XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../tests/lib/xvfb.sh"
suite=$1
compare=$2
xvfb_test_begin

mkdir -p "$work/c" "$work/snap"
cp "$suite"/kdwtsa "$suite"/KDWTSA.GXL "$suite"/*.GFT "$suite"/*.PCX "$work/c/"
start_xvfb

cd "$work/c" || exit 1
echo "snap:title Esc" >"$work/keys"
QRVDRIVES="C=$work/c" QRV_DISPLAY=headless QRV_KEYS="$work/keys" QRV_SNAPDIR="$work/snap" ./kdwtsa ||
    { echo "headless run failed"; exit 1; }
QRVDRIVES="C=$work/c" start_window ./kdwtsa
# The title slide waits for a key; look at the screen until it shows the slide (at most 30 s).
screen_shows "$work/snap/title.png" 60 0.5 && exit 0
echo "the window does not show the title slide"
exit 1
