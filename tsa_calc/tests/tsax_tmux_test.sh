#!/usr/bin/env bash
# The calculator in a real terminal (tmux), typed into as a person would: the first run's display
# type, printer and print quality,
# an age, the "New Client ?" question, and the screen read back.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 0; }
work=$(mktemp -d)
cp -r "$suite"/. "$work"/
tmux_start tsax_test \
    "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color ./tsax; echo EXITED=\$?; sleep 30"
wait_for "Select Display Type"
keys Enter
wait_for "Choose A Printer"
keys Enter
wait_for "Select Print Quality"
keys Enter
wait_for "Exclusion Allowance Calculation"
keys 4 5 Enter
wait_for "New Client ?"
keys Enter
sleep 0.3
screen | grep -q "Age\.*  45" || { echo "age not shown"; screen; exit 1; }
keys Escape
wait_for "EXITED=0"
echo "ok"
