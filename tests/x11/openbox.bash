# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run under a real window manager.
# start_openbox WORK FRAME: starts openbox on $DISPLAY, so that a window gets
# the frame FRAME: "both" (title bar and borders), "title" (title bar only) or
# "border" (borders only); adds its pid to `pids` and waits until it manages
# the screen. Returns 1 if it does not.
start_openbox() {
    local work="$1" frame="$2"
    local home="$work/openbox-home" theme=Clearlooks decor=yes
    mkdir -p "$home/.themes/Palvos-title/openbox-3" "$home/.config/openbox"
    # A copy of a stock theme without borders and without the bottom grip.
    sed -e 's/^border.width:.*/border.width: 0/' \
        -e 's/^window.handle.width:.*/window.handle.width: 0/' \
        /usr/share/themes/Clearlooks/openbox-3/themerc \
        >"$home/.themes/Palvos-title/openbox-3/themerc"
    case "$frame" in
        both) ;;
        title) theme=Palvos-title ;;
        border) decor=no ;;
        *) echo "unknown frame: $frame" >&2; return 1 ;;
    esac
    cat >"$home/.config/openbox/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><name>$theme</name><keepBorder>yes</keepBorder></theme>
  <applications><application class="*"><decor>$decor</decor></application></applications>
</openbox_config>
XML
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        openbox --config-file "$home/.config/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$work/openbox.log" >&2
    return 1
}
