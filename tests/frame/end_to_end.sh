#!/usr/bin/env bash
# The program under a real X server (Xvfb, the xcb platform): a map given on the command
# line is drawn in its map window, a highlighted menu item shows its prompt in the status
# line, a workflow is drawn with the workflow tool by the mouse, the map is saved under a new
# name through File > Save As and the program's own file dialog by keys, File > Exit by keys
# ends the program with status 0, QZS.INI is written in the folder TESSALY names, and the
# saved map reads back with the new workflow. Arguments: the program, the map maker, the map
# reader.
set -euo pipefail
program=$(realpath "$1")
make_map=$(realpath "$2")
read_map=$(realpath "$3")
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
"$make_map" "$work/plan.qza" 12
cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
work=$1
program=$2
export QT_QPA_PLATFORM=xcb TESSALY="$work/"
cd "$work"
"$program" "$work/plan.qza" &
pid=$!
# A program that never shows its window fails the test instead of holding it.
frame=$(timeout 60 xdotool search --sync --onlyvisible --limit 1 --name 'Tessaly' | head -n 1)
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
# The workflow tool from the Tools menu, then a click on an empty place of the map.
xdotool windowfocus --sync "$frame"
xdotool key --delay 300 alt+t w
sleep 0.5
xdotool mousemove --sync 500 480
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 1
import -window root "$work/drawn.png"
# File > Save As: the dialog opens; the new name is typed and confirmed with Enter.
xdotool windowfocus --sync "$frame"
xdotool key --delay 300 alt+f a
dialog=$(timeout 60 xdotool search --sync --onlyvisible --limit 1 --name '^Save As$' | head -n 1)
sleep 1
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 40 "$work/drawn"
sleep 0.5
import -window root "$work/dialog.png"
xdotool key Return
sleep 1.5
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
blue() {
    convert "$1" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
before=$(blue "$work/map.png")
echo "blue pixels: $before"
[ "$before" -gt 500 ] || { echo "no loops drawn in the map window" >&2; exit 1; }
# The status line (the bottom 20 rows) differs when the item is highlighted and holds text.
plain=$(convert "$work/map.png" -crop 600x16+4+748 +repage -format '%#' info:)
lit=$(convert "$work/prompt.png" -crop 600x16+4+748 +repage -format '%#' info:)
[ "$plain" != "$lit" ] || { echo "the status line did not change" >&2; exit 1; }
dark=$(convert "$work/prompt.png" -crop 600x16+4+748 +repage -threshold 30% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "dark status pixels: $dark"
[ "$dark" -gt 40 ] || { echo "no prompt in the status line" >&2; exit 1; }
# The new loop shows where the mouse made it.
after=$(blue "$work/drawn.png")
echo "blue pixels with the new workflow: $after"
[ "$after" -gt "$((before + 200))" ] || { echo "no workflow drawn by the tool" >&2; exit 1; }
# The map was saved under its new name and reads back with thirteen workflows, the new one
# below the first row of twelve.
[ -f "$work/drawn.qza" ] || { echo "the map was not saved through Save As" >&2; exit 1; }
"$read_map" "$work/drawn.qza" > "$work/drawn.txt" || { echo "the saved map cannot be read" >&2; exit 1; }
cat "$work/drawn.txt"
grep -qx 'workflows 13' "$work/drawn.txt" || { echo "the saved map lacks the new workflow" >&2; exit 1; }
grep -q '^map Generated kind AA00 version AAA0$' "$work/drawn.txt" || { echo "the saved map is not ours" >&2; exit 1; }
awk '$1 == "workflow" && $(NF) > 200 { found = 1 } END { exit !found }' "$work/drawn.txt" \
    || { echo "the new workflow is not where it was drawn" >&2; exit 1; }
grep -qi 'drawn.qza' "$work/QZS.INI" || { echo "the saved map is not among the recent files" >&2; exit 1; }
"$read_map" "$work/plan.qza" | grep -qx 'workflows 12' || { echo "the opened map changed" >&2; exit 1; }
echo "1 passed, 0 failed"
