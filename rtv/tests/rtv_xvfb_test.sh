#!/usr/bin/env bash
# The show in a window on a virtual X server, as the agent sees it: the cover slide of a case
# that selects it must look exactly as the headless run of the same case shows it.
# Usage: rtv_xvfb_test.sh SUITE_DIR XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../tests/lib/xvfb.sh"
suite=$1
compare=$2
xvfb_test_begin

drive=$work/c
mkdir -p "$drive" "$work/snap"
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

start_xvfb

start_window ./rtv
screen_shows "$work/snap/cover.png" 60 0.5 && exit 0
echo "the window does not show the cover slide"
exit 1
