#!/usr/bin/env bash
# The calculator in a real terminal (tmux), typed into as a person would: the first run's display
# type, printer and print quality,
# an age, the "New Client ?" question, and the screen read back.
set -u
suite=$1
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 0; }
work=$(mktemp -d)
trap 'tmux -L tsax_test kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$suite"/. "$work"/
tmux -L tsax_test new-session -d -s t -x 100 -y 30 \
    "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color ./tsax; echo EXITED=\$?; sleep 30"
screen() { tmux -L tsax_test capture-pane -t t -p; }
wait_for() {
    for _ in $(seq 1 50); do
        screen | grep -q -- "$1" && return 0
        sleep 0.1
    done
    echo "never saw: $1"
    screen
    exit 1
}
wait_for "Select Display Type"
tmux -L tsax_test send-keys -t t Enter
wait_for "Choose A Printer"
tmux -L tsax_test send-keys -t t Enter
wait_for "Select Print Quality"
tmux -L tsax_test send-keys -t t Enter
wait_for "Exclusion Allowance Calculation"
tmux -L tsax_test send-keys -t t 4 5 Enter
wait_for "New Client ?"
tmux -L tsax_test send-keys -t t Enter
sleep 0.3
screen | grep -q "Age\.*  45" || { echo "age not shown"; screen; exit 1; }
tmux -L tsax_test send-keys -t t Escape
wait_for "EXITED=0"
echo "ok"
