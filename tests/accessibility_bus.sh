# Sourced by the screen-reader tests: an X server of the test's own and the AT-SPI bus
# launcher. Each function that fails prints "FAIL: ..." and returns 1.

# Starts Xvfb on a free display (told through -displayfd) and waits for its socket; sets
# `display` and `xvfb_pid`. DIR holds its log.
start_own_x_server() {
    local dir=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    xvfb_pid=$!
    wait_for_x_server "$dir"
}

# Waits for the X server whose display number DIR/display names; sets `display`.
wait_for_x_server() {
    local dir=$1
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && [ -e "/tmp/.X11-unix/X$(head -n1 "$dir/display")" ] && break
        sleep 0.1
    done
    display=$(head -n1 "$dir/display" 2>/dev/null)
    if [ -z "$display" ] || [ ! -e "/tmp/.X11-unix/X$display" ]; then
        echo "FAIL: no X server: $(cat "$dir/xvfb.log")"
        return 1
    fi
}

# The AT-SPI bus launcher where Debian puts it, or nothing.
atspi_bus_launcher() {
    local l
    for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$l" ] && echo "$l" && return 0
    done
}
