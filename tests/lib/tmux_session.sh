# Sourced by the terminal tests: a program in a real terminal (tmux), read back as a person sees
# it.
#
# tmux_start NAME COMMAND starts COMMAND in a 100x30 session on a tmux server of its own (its
# socket is NAME and the shell's process id, so that runs of the same test at once never meet;
# ended when the test exits, with WORK removed); screen prints what the terminal shows; wait_for TEXT
# waits until the screen shows TEXT (at most `wait_tries` tenths of a second, default 50) and
# otherwise ends the test with the screen and status 1; keys KEY... types into the session.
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
