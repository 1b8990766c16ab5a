#!/usr/bin/env bash
# The show in a window on a virtual X server, as the agent sees it: the cover slide of a case
# that selects it must look exactly as the headless run of the same case shows it.
# Usage: rtv_xvfb_test.sh SUITE_DIR XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../tests/lib/xvfb.sh"
suite=$1
compare=$2
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb missing"; exit 1
fi
work=$(mktemp -d)
xvfb_pid=""
rtv_pid=""
# Ends a process: asked first, forced after five seconds. The show goes before the X server, so
# that its exit never talks to a server that is gone.
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    [ -n "$rtv_pid" ] && stop "$rtv_pid"
    [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

drive=$work/c
mkdir -p "$drive" "$work/snap" "$work/fb"
cp "$suite/rtv" "$suite"/RTV_*.GXL "$suite"/*.GFT "$drive/"
export QRVDRIVES="C=$drive" QRV_CLOCK=2026-03-02T10:00:00
cd "$drive" || exit 1

# A first run writes DATA.QRV with an empty case; then the case selects the cover slide
# (bit 1 of SlideSelection, 5311 bytes into the record).
: >"$work/none"
QRV_DISPLAY=headless QRV_KEYS="$work/none" QRV_SNAPDIR="$work/snap" ./rtv ||
    { echo "first run failed"; exit 1; }
data=$drive/VORAND/DATA.QRV
tag=$(grep -boa QRV0D70 "$data" | head -1 | cut -d: -f1)
[ -n "$tag" ] || { echo "no case record"; exit 1; }
printf '\002' | dd of="$data" bs=1 seek=$((tag - 4 + 5311)) conv=notrunc status=none
echo "snap:cover Esc" >"$work/keys"
QRV_DISPLAY=headless QRV_KEYS="$work/keys" QRV_SNAPDIR="$work/snap" ./rtv ||
    { echo "headless run failed"; exit 1; }
[ -e "$work/snap/cover.png" ] || { echo "no cover snapshot"; exit 1; }

start_xvfb "$work"

# The X and SDL libraries keep memory to the end; that is not the program's leak.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
    QRV_DISPLAY=window ./rtv &
rtv_pid=$!
for _ in $(seq 60); do
    sleep 0.5
    cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
    if "$compare" "$work/screen.xwd" "$work/snap/cover.png" 640 480 >/dev/null 2>&1; then
        exit 0
    fi
done
"$compare" "$work/screen.xwd" "$work/snap/cover.png" 640 480
echo "the window does not show the cover slide"
exit 1
