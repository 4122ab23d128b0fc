# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the program in a real X window.
# start_xvfb WORK: starts an X server of its own, exports DISPLAY, and adds its
# pid to the array `pids` for the caller's cleanup. Returns 1 if it fails.
# The screen is 1024 x 768 unless PALVOS_X_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
#
# The display number is chosen here, not by -displayfd: a server that picks
# its own number takes no lock file, and with its abstract socket turned off
# (below) nothing keeps two servers started side by side (ctest -j) off the
# same number. Given a number, Xvfb takes /tmp/.X<n>-lock atomically and
# leaves at once if another live server holds it: the next number is tried.
# No abstract socket, whose one namespace a run in another root's /tmp would
# share; and a number on which any server answers there is skipped, as
# clients would try that socket first.
start_xvfb() {
    local work="$1" first n pid
    first=$((20 + RANDOM % 400))
    for ((n = first; n < first + 100; n++)); do
        [ -e "/tmp/.X$n-lock" ] && continue
        grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        # -noreset: the check below is a client of its own, and a server that
        # resets when its last client leaves would be resetting just as the
        # test's first client came.
        Xvfb ":$n" -noreset -nolisten tcp -nolisten local \
            -screen 0 "${PALVOS_X_SCREEN:-1024x768x24}" 2>"$work/xvfb.log" &
        pid=$!
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            # Ours once its lock names it: a server that lost the number to
            # another is still alive for a moment while that one answers.
            if [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$pid" ] &&
                xdpyinfo -display ":$n" >/dev/null 2>&1; then
                pids+=("$pid")
                export DISPLAY=":$n"
                echo "display: $DISPLAY"
                return 0
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    cat "$work/xvfb.log" >&2
    return 1
}
