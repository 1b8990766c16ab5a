#!/usr/bin/env bash
# The calculator in a real terminal (tmux), typed into as a person would: the first run's display
# type, printer and print quality,
# an age, the "New Client ?" question, and the screen read back.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
tmux_required
copy_suite "$suite"
start_in_suite tsax_test ./tsax
answer_first_run
wait_for "Exclusion Allowance Calculation"
keys 4 5 Enter
wait_for "New Client ?"
keys Enter
sleep 0.3
screen | grep -q "Age\.*  45" || { echo "age not shown"; screen; exit 1; }
keys Escape
wait_for "EXITED=0"
echo "ok"
