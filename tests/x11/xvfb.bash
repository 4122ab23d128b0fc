# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the program in a real X window.
# start_xvfb WORK: starts an X server of its own (-displayfd lets it pick a
# free display, so parallel runs do not meet; no abstract socket, whose one
# namespace a run in another root's /tmp would share), exports DISPLAY, and adds its
# pid to the array `pids` for the caller's cleanup. Returns 1 if it fails.
# The screen is 1024 x 768 unless PALVOS_X_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
start_xvfb() {
    local work="$1"
    exec 3> "$work/display"
    Xvfb -displayfd 3 -nolisten tcp -nolisten local -screen 0 "${PALVOS_X_SCREEN:-1024x768x24}" 2>"$work/xvfb.log" &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    echo "display: $DISPLAY"
}
