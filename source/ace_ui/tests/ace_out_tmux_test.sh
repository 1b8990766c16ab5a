#!/usr/bin/env bash
# The executive-benefit program in a real terminal (tmux) as scripts/run starts it, on the demo
# case: the first run's display type, printer and print quality, the Setup form, a policy choice
# and the screen read back.
set -u
suite=$1
command -v tmux >/dev/null || { echo "tmux missing: skipped"; exit 0; }
work=$(mktemp -d)
trap 'tmux -L ace_test kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$suite"/. "$work"/
tmux -L ace_test new-session -d -s t -x 100 -y 30 \
    "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color ./ace_out P 'C:\\DEMO\\DEMO.ILX' none; echo EXITED=\$?; sleep 30"
screen() { tmux -L ace_test capture-pane -t t -p; }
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
tmux -L ace_test send-keys -t t Enter
wait_for "Choose A Printer"
tmux -L ace_test send-keys -t t Enter
wait_for "Select Print Quality"
tmux -L ace_test send-keys -t t Enter
wait_for "Executive's Name"
wait_for "Robert A. Demo"
tmux -L ace_test send-keys -t t Enter Enter Enter Enter A Enter
wait_for "Life, Disability, Long-Term Care"
wait_for "Mo. Benefit:"
tmux -L ace_test send-keys -t t Escape
wait_for "EXITED=0"
echo "ok"
