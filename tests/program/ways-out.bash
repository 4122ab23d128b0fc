# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the built program under openbox on a private
# X server and end it each way a user can. The caller has `pids` for its
# cleanup, and fail MESSAGE.
#
# start_palvos PROGRAM HOME: starts the program in French with HOME as its
# home (its options in HOME/.config, its session in HOME/.local/state) and
# waits for its window; sets `pid` and `main` (the window's id).
start_palvos() {
    env -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$2" QT_QPA_PLATFORM=xcb \
        "$1" --lang fr >"$2/program.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    main="$(visible_window '^Palvos$')" || { cat "$2/program.log" >&2; fail "no window named Palvos"; }
}

# visible_window NAME: the id of the program's visible window of that name,
# waited for up to 10 s.
visible_window() {
    local id
    for _ in $(seq 200); do
        id="$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1)" || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

# open_values: Ctrl+T in the main window, and waits for the values window.
open_values() {
    xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+t
    visible_window '^Valeurs des amplitudes$' >/dev/null || fail "no values window after Ctrl+T"
}

# tick_entendre: a click on "Entendre", at the top left of the panel (207
# pixels wide at the window's right edge), 12 below the menu bar (the
# window's height beyond the design's 512).
tick_entendre() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + WIDTH - 207 + 14)) $((Y + HEIGHT - 512 + 12)) click 1
}

# way_out WAY: ends the program the way WAY (button: the frame's close
# button; ctrl-q; TERM or INT: that signal) and sets `sent` to the time of
# the request, in microseconds. The click and the key go through one x-input
# connection made before, so that `sent` is when they reach the X server.
way_out() {
    local here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
    case "$1" in
        button | ctrl-q)
            coproc INPUT { "$here/x-input"; }
            pids+=("$INPUT_PID")
            ;;
    esac
    case "$1" in
        button)
            # openbox draws the close button at the right end of the title bar.
            local left top width title
            eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {print "left=" $4}
                                                   /Absolute upper-left Y/ {print "top=" $4}
                                                   /Width:/ {print "width=" $2}')"
            title="$(xprop -id "$main" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $5}')"
            printf 'move %d %d\nclick\n' $((left + width - 10)) $((top - title / 2)) >&"${INPUT[1]}"
            read -r -t 10 sent <&"${INPUT[0]}" || fail "x-input sent no click"
            ;;
        ctrl-q)
            xdotool windowactivate --sync "$main"
            printf 'key ctrl+q\n' >&"${INPUT[1]}"
            read -r -t 10 sent <&"${INPUT[0]}" || fail "x-input sent no key"
            ;;
        TERM | INT)
            sent="${EPOCHREALTIME/./}"
            kill -s "$1" "$pid"
            ;;
        *) fail "unknown way out: $1" ;;
    esac
    if [ "$1" = button ] || [ "$1" = ctrl-q ]; then
        local input="${INPUT[1]}"
        exec {input}>&-
    fi
}
