#!/usr/bin/env bash
# The window backend as a person sees it: the demonstration slide runs in a window on a virtual
# X server, and the server's screen must show what the headless run of the same slide shows
# (the VGA slide 1:1, the 640x200 slide stretched to 640x480 with its tall pixels), and closing
# the window ends the program as Esc does.
# Usage: window_xvfb_test.sh DEMO XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../../tests/lib/xvfb.sh"
demo=$1
compare=$2
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb missing"; exit 1
fi
work=$(mktemp -d)
xvfb_pid=""
demo_pid=""
cleanup() {
    [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

status=0
for mode in vga cga; do
    mkdir -p "$work/$mode"
    echo Esc >"$work/$mode/keys"
    QRV_DISPLAY=headless QRV_KEYS="$work/$mode/keys" QRV_SNAPDIR="$work/$mode" "$demo" "$mode" ||
        { echo "headless run failed"; exit 1; }
    # The X and SDL libraries keep memory to the end; that is not the program's leak.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        DISPLAY=":$display" SDL_AUDIODRIVER=dummy QRV_DISPLAY=window \
        QRV_DEMO_READY="$work/$mode/ready" QRV_DEMO_LINGER=400 "$demo" "$mode" &
    demo_pid=$!
    for _ in $(seq 200); do
        [ -e "$work/$mode/ready" ] && break
        sleep 0.1
    done
    [ -e "$work/$mode/ready" ] || { echo "the window never got ready ($mode)"; exit 1; }
    sleep 1
    cp "$work/fb/Xvfb_screen0" "$work/$mode/screen.xwd"
    kill "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
    demo_pid=""
    if ! "$compare" "$work/$mode/screen.xwd" "$work/$mode/slide.png" 640 480; then
        echo "the window does not show the $mode slide"
        status=1
    fi
done
# Closing the window is leaving the program the normal way: the program's next key is Esc.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
    QRV_DISPLAY=window QRV_DEMO_CLOSE=1 timeout 60 "$demo" vga
close_status=$?
if [ "$close_status" -ne 0 ]; then
    echo "closing the window did not end the program with Esc (exit code $close_status)"
    status=1
fi
exit $status
