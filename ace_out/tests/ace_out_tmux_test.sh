#!/usr/bin/env bash
# The executive-benefit program in a real terminal (tmux) as scripts/run starts it, on the demo
# case: the first run's display type, printer and print quality, the Setup form, a policy choice
# and the screen read back.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 0; }
work=$(mktemp -d)
cp -r "$suite"/. "$work"/
tmux_start ace_test \
    "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color ./ace_out P 'C:\\DEMO\\DEMO.ILX' none; echo EXITED=\$?; sleep 30"
wait_for "Select Display Type"
keys Enter
wait_for "Choose A Printer"
keys Enter
wait_for "Select Print Quality"
keys Enter
wait_for "Executive's Name"
wait_for "Robert A. Demo"
keys Enter Enter Enter Enter A Enter
wait_for "Life, Disability, Long-Term Care"
wait_for "Mo. Benefit:"
keys Escape
wait_for "EXITED=0"
echo "ok"
