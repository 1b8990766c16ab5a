# Sourced by the terminal tests: a program in a real terminal (tmux), read back as a person sees
# it.
#
# tmux_required ends the test with status 1 when tmux is not on the PATH (scripts/setup installs
# it): a test that cannot run fails, it does not pass.
#
# tmux_start NAME COMMAND starts COMMAND in a 100x30 session on a tmux server of its own (its
# socket is NAME and the shell's process id, so that runs of the same test at once never meet;
# ended when the test exits, with WORK removed); screen prints what the terminal shows; wait_for TEXT
# waits until the screen shows TEXT (at most `wait_tries` tenths of a second, default 50) and
# otherwise ends the test with the screen and status 1; keys KEY... types into the session.
tmux_required() {
    command -v tmux >/dev/null || { echo "tmux missing: install it (scripts/setup)"; exit 1; }
}
tmux_start() {
    tmux_socket=$1-$$
    trap 'tmux -L "$tmux_socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
    tmux -L "$tmux_socket" new-session -d -s t -x 100 -y 30 "$2"
}
screen() { tmux -L "$tmux_socket" capture-pane -t t -p; }
wait_for() {
    for _ in $(seq 1 "${wait_tries:-50}"); do
        screen | grep -q -- "$1" && return 0
        sleep 0.1
    done
    echo "never saw: $1"
    screen
    exit 1
}
keys() { tmux -L "$tmux_socket" send-keys -t t "$@"; }

# copy_suite SUITE makes `work`, a fresh copy of the suite directory (removed when the test
# exits; the test fails when the suite directory is missing or empty). start_in_suite NAME COMMAND then runs COMMAND (a program of the suite and its
# arguments, as shell words) there on the terminal backend with the copy as drive C:; the pane
# shows EXITED=code when it ends. answer_first_run takes the first run's display type, printer and
# print quality as offered.
copy_suite() {
    [ -d "$1" ] && [ -n "$(ls -A "$1")" ] ||
        { echo "the suite directory $1 is missing: build the suite"; exit 1; }
    work=$(mktemp -d)
    cp -r "$1"/. "$work"/
}
start_in_suite() {
    tmux_start "$1" \
        "cd '$work' && QRVDRIVES='C=$work' QRV_DISPLAY=terminal TERM=xterm-256color $2; echo EXITED=\$?; sleep 30"
}
answer_first_run() {
    wait_for "Select Display Type"
    keys Enter
    wait_for "Choose A Printer"
    keys Enter
    wait_for "Select Print Quality"
    keys Enter
}
