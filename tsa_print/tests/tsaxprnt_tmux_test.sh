#!/usr/bin/env bash
# The printed presentation in a real terminal (tmux), typed into as a person would: the box for
# the missing values file, the first run's display type, printer and print quality, the main
# screen, Ctrl-O to a file, and Esc.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
tmux_required
copy_suite "$suite"
wait_tries=100
start_in_suite tsaprint_test ./tsaxprnt
wait_for "Unable to find TSAX.QRV"
keys Enter
answer_first_run
wait_for "Press F10 to Print"
screen | grep -q "Tax Sheltered Annuity Plan" || { echo "no title"; screen; exit 1; }
keys C-o
wait_for "File Name:"
keys 'C:\OUT.PRN' Enter
for _ in $(seq 1 300); do
    [ -s "$work/OUT.PRN" ] && screen | grep -q "Press F10 to Print" && ! screen | grep -q "Printing" && break
    sleep 0.1
done
[ -s "$work/OUT.PRN" ] || { echo "nothing printed"; screen; exit 1; }
keys Escape
wait_for "EXITED=0"
echo "ok"
