# Sourced by the window tests: a virtual X server whose screen is a file the test can read.
#
# start_xvfb WORK FIRST LAST starts Xvfb (640x480, 24 bits) on the first display number from
# FIRST to LAST that no server holds, with its framebuffer in WORK/fb/Xvfb_screen0, and waits up
# to ten seconds for it to come up. It sets `display` and `xvfb_pid`; with no free number the
# test ends with status 1.
start_xvfb() {
    local work=$1 first=$2 last=$3 n
    display=""
    for n in $(seq "$first" "$last"); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            display=$n
            break
        fi
    done
    [ -n "$display" ] || { echo "no free display number"; exit 1; }
    mkdir -p "$work/fb"
    Xvfb ":$display" -screen 0 640x480x24 -fbdir "$work/fb" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$display" ] && [ -e "$work/fb/Xvfb_screen0" ] && return 0
        sleep 0.1
    done
}
