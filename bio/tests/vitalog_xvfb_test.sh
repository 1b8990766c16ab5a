#!/usr/bin/env bash
# The editor in a window as a person sees it: started on a virtual X server with a stored
# biography, the window must come to show exactly what the headless run shows when the editor
# first waits for a key (the VGA screen 1:1, and the 640x200 screen stretched with its tall
# pixels). The editor is then killed (a closed window or SIGTERM would leave it the normal way,
# with Esc, which saves): the library stays as it was.
# Usage: vitalog_xvfb_test.sh SUITE_DIR XWD_COMPARE
set -uo pipefail
. "$(dirname "$0")/../../tests/lib/xvfb.sh"
suite=$1
compare=$2
xvfb_test_begin
start_xvfb

status=0
for mode in vga cga; do
    drive="$work/$mode/c"
    mkdir -p "$drive" "$work/$mode/snap"
    cp "$suite"/* "$drive"/ 2>/dev/null
    : >"$drive/AGENTBIO.DAT"
    # A first headless run stores a biography; the second one shows it and is the reference.
    echo '"Pat Agent" Tab "CLU" Tab "Licensed since 1990." Esc' >"$work/$mode/keys1"
    echo 'snap:start Esc' >"$work/$mode/keys2"
    arg=""
    [ "$mode" = cga ] && arg=CGA
    for k in keys1 keys2; do
        (cd "$drive" && QRVDRIVES="C=$drive" QRV_DISPLAY=headless QRV_KEYS="$work/$mode/$k" \
            QRV_SNAPDIR="$work/$mode/snap" QRV_CLOCK=2026-03-02T10:00:00 ./vitalog $arg) ||
            { echo "headless run failed ($mode, $k)"; exit 1; }
    done
    before=$(cat "$drive"/AB*.BIO | md5sum)
    (cd "$drive" && QRVDRIVES="C=$drive" window_env exec ./vitalog $arg) &
    app_pid=$!
    shown=0
    screen_shows "$work/$mode/snap/start.png" 150 0.2 && shown=1
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
    if [ "$shown" -ne 1 ]; then
        echo "the window never showed the $mode editor"
        status=1
    fi
    if [ "$(cat "$drive"/AB*.BIO | md5sum)" != "$before" ]; then
        echo "the library changed without a save ($mode)"
        status=1
    fi
done
exit $status
