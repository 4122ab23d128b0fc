# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the program on Wayland.
# start_weston WORK [SCALE]: starts weston's headless compositor, drawing with
# pixman on an output of 1024 x 768 logical pixels at SCALE (default 1), in a
# runtime folder and on a socket of its own; exports XDG_RUNTIME_DIR and
# WAYLAND_DISPLAY, unsets DISPLAY so that nothing falls back to an X server,
# and adds its pid to the array `pids` for the caller's cleanup. The debug
# protocols are on, so that weston-screenshooter may read the output back; the
# shell's animations are off, so that what it reads is the window as drawn.
# Returns 1 if it fails.
start_weston() {
    local work="$1" scale="${2:-1}" pid socket
    export XDG_RUNTIME_DIR="$work/runtime"
    rm -rf "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    socket="palvos-test-$$"
    printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
        >"$work/weston.ini"
    weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width=1024 --height=768 --scale="$scale" --debug \
        >"$work/weston.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        # The shell's panel is drawn once its client has started.
        if [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q "weston-desktop-shell" "$work/weston.log"; then
            pids+=("$pid")
            export WAYLAND_DISPLAY="$socket"
            unset DISPLAY
            echo "wayland display: $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
            return 0
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    cat "$work/weston.log" >&2
    return 1
}
