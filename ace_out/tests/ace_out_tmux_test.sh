#!/usr/bin/env bash
# The executive-benefit program in a real terminal (tmux) as scripts/run starts it, on the demo
# case: the first run's display type, printer and print quality, the Setup form, a policy choice
# and the screen read back.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
tmux_required
copy_suite "$suite"
start_in_suite ace_test "./ace_out P 'C:\\DEMO\\DEMO.ILX' none"
answer_first_run
wait_for "Executive's Name"
wait_for "Robert A. Demo"
keys Enter Enter Enter Enter A Enter
wait_for "Life, Disability, Long-Term Care"
wait_for "Mo. Benefit:"
keys Escape
wait_for "EXITED=0"
echo "ok"
