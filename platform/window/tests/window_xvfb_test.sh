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
xvfb_test_begin
start_xvfb

status=0
for mode in vga cga; do
    mkdir -p "$work/$mode"
    echo Esc >"$work/$mode/keys"
    QRV_DISPLAY=headless QRV_KEYS="$work/$mode/keys" QRV_SNAPDIR="$work/$mode" "$demo" "$mode" ||
        { echo "headless run failed"; exit 1; }
    QRV_DEMO_READY="$work/$mode/ready" QRV_DEMO_LINGER=400 start_window "$demo" "$mode"
    for _ in $(seq 200); do
        [ -e "$work/$mode/ready" ] && break
        sleep 0.1
    done
    [ -e "$work/$mode/ready" ] || { echo "the window never got ready ($mode)"; exit 1; }
    sleep 1
    cp "$work/fb/Xvfb_screen0" "$work/$mode/screen.xwd"
    stop_process "$app_pid"
    app_pid=""
    if ! "$compare" "$work/$mode/screen.xwd" "$work/$mode/slide.png" 640 480; then
        echo "the window does not show the $mode slide"
        status=1
    fi
done
# Closing the window is leaving the program the normal way: the program's next key is Esc.
QRV_DEMO_CLOSE=1 window_env timeout 60 "$demo" vga
close_status=$?
if [ "$close_status" -ne 0 ]; then
    echo "closing the window did not end the program with Esc (exit code $close_status)"
    status=1
fi
exit $status
