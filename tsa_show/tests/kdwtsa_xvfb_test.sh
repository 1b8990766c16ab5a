#!/usr/bin/env bash
# The show in a window as the agent sees it: kdwtsa runs in a window on a virtual X server, and
# the server's screen must come to show the title slide exactly as the headless run draws it.
# Usage: kdwtsa_xvfb_test.sh SUITE_DIR XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../tests/lib/xvfb.sh"
suite=$1
compare=$2
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
work=$(mktemp -d)
xvfb_pid=""
show_pid=""
cleanup() {
    [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/c" "$work/snap"
cp "$suite"/kdwtsa "$suite"/KDWTSA.GXL "$suite"/*.GFT "$suite"/*.PCX "$work/c/"
start_xvfb "$work"

cd "$work/c" || exit 1
echo "snap:title Esc" >"$work/keys"
QRVDRIVES="C=$work/c" QRV_DISPLAY=headless QRV_KEYS="$work/keys" QRV_SNAPDIR="$work/snap" ./kdwtsa ||
    { echo "headless run failed"; exit 1; }
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" QRVDRIVES="C=$work/c" DISPLAY=":$display" \
    SDL_AUDIODRIVER=dummy QRV_DISPLAY=window ./kdwtsa &
show_pid=$!
# The title slide waits for a key; look at the screen until it shows the slide (at most 30 s).
for _ in $(seq 60); do
    sleep 0.5
    cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
    if "$compare" "$work/screen.xwd" "$work/snap/title.png" 640 480 >/dev/null 2>&1; then
        exit 0
    fi
done
"$compare" "$work/screen.xwd" "$work/snap/title.png" 640 480
echo "the window does not show the title slide"
exit 1
