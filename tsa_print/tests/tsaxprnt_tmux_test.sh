#!/usr/bin/env bash
# The printed presentation in a real terminal (tmux), typed into as a person would: the box for
# the missing values file, the first run's display type, printer and print quality, the main
# screen, Ctrl-O to a file, and Esc.
set -u
suite=$1
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 0; }
work=$(mktemp -d)
trap 'tmux -L tsaprint_test kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$suite"/. "$work"/
tmux -L tsaprint_test new-session -d -s t -x 100 -y 30 \
    "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color ./tsaxprnt; echo EXITED=\$?; sleep 30"
screen() { tmux -L tsaprint_test capture-pane -t t -p; }
wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -q -- "$1" && return 0
        sleep 0.1
    done
    echo "never saw: $1"
    screen
    exit 1
}
wait_for "Unable to find TSAX.QRV"
tmux -L tsaprint_test send-keys -t t Enter
wait_for "Select Display Type"
tmux -L tsaprint_test send-keys -t t Enter
wait_for "Choose A Printer"
tmux -L tsaprint_test send-keys -t t Enter
wait_for "Select Print Quality"
tmux -L tsaprint_test send-keys -t t Enter
wait_for "Press F10 to Print"
screen | grep -q "Tax Sheltered Annuity Plan" || { echo "no title"; screen; exit 1; }
tmux -L tsaprint_test send-keys -t t C-o
wait_for "File Name:"
tmux -L tsaprint_test send-keys -t t 'C:\OUT.PRN' Enter
for _ in $(seq 1 300); do
    [ -s "$work/OUT.PRN" ] && screen | grep -q "Press F10 to Print" && ! screen | grep -q "Printing" && break
    sleep 0.1
done
[ -s "$work/OUT.PRN" ] || { echo "nothing printed"; screen; exit 1; }
tmux -L tsaprint_test send-keys -t t Escape
wait_for "EXITED=0"
echo "ok"
