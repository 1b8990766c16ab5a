# Sourced by the window tests: a virtual X server whose screen is a file the test can read.
#
# xvfb_test_begin: Xvfb must be on the PATH (else the test ends with status 1); makes `work`, a
# fresh directory, and arranges that at exit the program under test (`app_pid`, when set) is
# ended before the server, and `work` removed.
#
# start_xvfb starts Xvfb (640x480, 24 bits) with its framebuffer in $work/fb/Xvfb_screen0 on a
# display number that the server itself picks among the free ones (so that window tests run at
# once never share a server), and waits up to ten seconds for it to come up. It sets `display`
# and `xvfb_pid`; when the server does not come up the test ends with status 1.
#
# window_env runs a command with the window backend on that server (no sound; the X and SDL
# libraries keep memory to the end, which is not the program's leak). start_window does the same
# in the background and sets `app_pid` to the program itself, so that it can be ended.
#
# screen_shows REFERENCE TRIES PAUSE copies the server's screen to $work/screen.xwd until it
# shows the picture REFERENCE (640x480, compared by the test's `$compare`), at most TRIES times
# PAUSE seconds; fails, printing the difference, if it never does.
#
# stop_process PID asks a process to end and forces it after five seconds.
xvfb_test_begin() {
    command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
    work=$(mktemp -d)
    app_pid=""
    xvfb_pid=""
    trap xvfb_test_end EXIT
}

xvfb_test_end() {
    [ -n "$app_pid" ] && stop_process "$app_pid"
    [ -n "$xvfb_pid" ] && stop_process "$xvfb_pid"
    rm -rf "$work"
}

stop_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

start_xvfb() {
    display=""
    mkdir -p "$work/fb"
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -fbdir "$work/fb" -nolisten tcp \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        display=$(tr -dc '0-9' <"$work/display")
        if [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] && [ -e "$work/fb/Xvfb_screen0" ]; then
            return 0
        fi
        sleep 0.1
    done
    echo "the virtual X server did not come up:"
    cat "$work/xvfb.log"
    exit 1
}

window_env() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
        QRV_DISPLAY=window "$@"
}

start_window() {
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" DISPLAY=":$display" SDL_AUDIODRIVER=dummy \
        QRV_DISPLAY=window "$@" &
    app_pid=$!
}

screen_shows() {
    local reference=$1 tries=$2 pause=$3
    for _ in $(seq "$tries"); do
        sleep "$pause"
        cp "$work/fb/Xvfb_screen0" "$work/screen.xwd"
        if "$compare" "$work/screen.xwd" "$reference" 640 480 >/dev/null 2>&1; then
            return 0
        fi
    done
    "$compare" "$work/screen.xwd" "$reference" 640 480
    return 1
}
