#!/usr/bin/env bash
# Makes docs/vortik.png, the picture of the IDE in the README, from the real
# program: starts build/program/vortik on a private X display, types
# tests/data/squares.mix into the editor, assembles it (F6), sets a breakpoint
# (F5) on the line that stores the number, runs to it three times (F9),
# opens the CPU, memory and devices windows, and photographs the windows.
#
#   docs/screenshot.sh [OUTPUT.png]
#
# Needs Xvfb, xdotool and ImageMagick; installs them with apt-get when they
# are missing (through sudo when not root). Builds the IDE when it is not built.
set -euo pipefail
cd "$(dirname "$0")/.."

OUTPUT=${1:-docs/vortik.png}
SCREEN=${VORTIK_SHOT_DISPLAY:-:97}
PROGRAM=tests/data/squares.mix

missing=()
for p in xvfb xdotool imagemagick; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ -x build/program/vortik ] || ./dev build

work=$(mktemp -d)
xvfb=
vortik=
cleanup() {
    [ -n "$vortik" ] && kill "$vortik" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$SCREEN" -screen 0 1440x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$SCREEN
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

# The settings of this session only: no recent file is reopened.
XDG_CONFIG_HOME=$work/config build/program/vortik >/dev/null 2>&1 &
vortik=$!
main=$(xdotool search --sync --name '^Vortik - ' | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 960 540
sleep 0.5

# A person typing the program.
xdotool mousemove 400 300 click 1
while IFS= read -r line; do
    xdotool type --delay 1 -- "$line"
    xdotool key Return
done <"$PROGRAM"
xdotool key F6
sleep 0.5

# Into the listing: the first data row, then ten rows down to line 11,
# "STX LINE", where the breakpoint goes.
xdotool mousemove 400 300 click 1 key ctrl+Home
for _ in $(seq 10); do xdotool key Down; done
xdotool key F5
for _ in 1 2 3; do
    xdotool key F9
    sleep 0.5
done

# The tool windows, each beside the main window.
for key in c m d; do
    xdotool key alt+v "$key"
    sleep 0.3
done
cpu=$(xdotool search --name '^CPU$' | head -1)
memory=$(xdotool search --name '^Memory$' | head -1)
devices=$(xdotool search --name '^Devices$' | head -1)
xdotool windowmove "$cpu" 970 0
xdotool windowmove "$memory" 1167 0 windowsize "$memory" 240 320
xdotool windowmove "$devices" 970 330 windowsize "$devices" 437 210
# The memory window at the line being printed.
xdotool mousemove 1230 18 click 1 key ctrl+a
xdotool type -- 1000
xdotool key Return
# The devices window on its line printer's tab.
xdotool mousemove 1180 470 click 1 key ctrl+Tab ctrl+Tab
sleep 0.5
xdotool windowactivate "$main" 2>/dev/null || true
xdotool mousemove 950 530
sleep 0.5

for w in main cpu memory devices; do
    import -window "${!w}" "$work/$w.png"
done
convert -size 1417x550 xc:'#c9d1da' \
    "$work/main.png" -geometry +5+5 -composite \
    "$work/cpu.png" -geometry +975+5 -composite \
    "$work/memory.png" -geometry +1172+5 -composite \
    "$work/devices.png" -geometry +975+335 -composite \
    "$OUTPUT"
echo "wrote $OUTPUT"
