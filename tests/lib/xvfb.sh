# Sourced by the window tests: a virtual X server whose screen is a file the test can read.
#
# start_xvfb WORK starts Xvfb (640x480, 24 bits) with its framebuffer in WORK/fb/Xvfb_screen0 on
# a display number that the server itself picks among the free ones (so that window tests run at
# once never share a server), and waits up to ten seconds for it to come up. It sets `display` and
# `xvfb_pid`; when the server does not come up the test ends with status 1.
start_xvfb() {
    local work=$1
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
