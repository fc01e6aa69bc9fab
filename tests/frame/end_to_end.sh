#!/usr/bin/env bash
# The program under a real X server (Xvfb, the xcb platform): a map given on the command
# line is drawn in its map window, a highlighted menu item shows its prompt in the status
# line, File > Exit by keys ends the program with status 0, and QZS.INI is written in the
# folder TESSALY names. Arguments: the program, the map maker.
set -euo pipefail
program=$1
make_map=$2
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
"$make_map" "$work/plan.qza" 12
cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1
program=$2
export QT_QPA_PLATFORM=xcb TESSALY="$work/"
"$program" "$work/plan.qza" &
pid=$!
frame=$(xdotool search --sync --onlyvisible --limit 1 --name 'Tessaly' | head -n 1)
sleep 2
import -window root "$work/map.png"
xdotool windowfocus --sync "$frame"
# File menu open, its first item (New) highlighted: its prompt in the status line.
xdotool key --delay 200 alt+f
sleep 1
xdotool key Down
sleep 1
import -window root "$work/prompt.png"
xdotool key Escape Escape
sleep 0.5
xdotool windowfocus --sync "$frame"
xdotool key --delay 300 alt+f x
status=0
wait "$pid" || status=$?
echo "exit=$status"
SESSION
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$work" "$program" 2>"$work/err.log" | tail -n 1)
echo "$result"
[ "$result" = "exit=0" ] || { cat "$work/err.log" >&2; echo "the program did not end with 0" >&2; exit 1; }
[ -f "$work/QZS.INI" ] || { echo "QZS.INI was not written" >&2; exit 1; }
grep -q '^AppMaximized=' "$work/QZS.INI" || { echo "the window settings are missing" >&2; exit 1; }
grep -qi 'plan.qza' "$work/QZS.INI" || { echo "the map is not among the recent files" >&2; exit 1; }
# The loops are drawn in blue: many pure blue pixels in the map window.
blue=$(convert "$work/map.png" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "blue pixels: $blue"
[ "$blue" -gt 500 ] || { echo "no loops drawn in the map window" >&2; exit 1; }
# The status line (the bottom 20 rows) differs when the item is highlighted and holds text.
before=$(convert "$work/map.png" -crop 600x16+4+748 +repage -format '%#' info:)
after=$(convert "$work/prompt.png" -crop 600x16+4+748 +repage -format '%#' info:)
[ "$before" != "$after" ] || { echo "the status line did not change" >&2; exit 1; }
dark=$(convert "$work/prompt.png" -crop 600x16+4+748 +repage -threshold 30% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "dark status pixels: $dark"
[ "$dark" -gt 40 ] || { echo "no prompt in the status line" >&2; exit 1; }
echo "1 passed, 0 failed"
