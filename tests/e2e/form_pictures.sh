#!/usr/bin/env bash
# What the programs draw from their own pictures, under Wine:
#   - the screen window carries the program's icon (assets/icons/pomuran.ico), not the
#     system's generic one: Wine hands a window's icon to X as _NET_WM_ICON, which is read
#     here and compared with the icon file's frame of that size;
#   - the settings dialog's banner at 96, 144 and 192 DPI, found in a screenshot and compared
#     with the pictures built into the program (assets/forms): at 96 DPI it is banner.png
#     pixel for pixel, at 192 DPI banner_2x.png pixel for pixel (drawn as made, not a
#     blown-up 96-DPI banner), and at 144 DPI banner_2x.png area-averaged to the box
#     (within rounding).
# The screenshots stay in build/e2e/form_pictures/.
source "$(dirname "$0")/lib.sh"
e2e_begin form_pictures 1600x1200
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/dialog_driver.exe"

TITLE="ぽむらんセーバーの設定"
FORMS="$E2E_REPO/assets/forms"
drv() { e2e_wine "$E2E_PROGRAMS/dialog_driver.exe" "$@"; }

# banner_is <screenshot> <dpi>: the banner as this DPI draws it is somewhere in the shot.
banner_is() {
  /usr/bin/python3 - "$E2E_DIR/$1" "$2" "$FORMS" <<'PY'
import sys
import numpy as np
from PIL import Image

shot_path, dpi, forms = sys.argv[1], int(sys.argv[2]), sys.argv[3]
shot = np.asarray(Image.open(shot_path).convert("RGB")).astype(int)
if dpi == 96:
    want, tolerance = Image.open(forms + "/banner.png").convert("RGB"), 0
else:
    # The box 239, 373, 251 x 37 of the design, scaled by its edges.
    edge = lambda v: int(v * dpi / 96 + 0.5)
    size = (edge(239 + 251) - edge(239), edge(373 + 37) - edge(373))
    twice = np.asarray(Image.open(forms + "/banner_2x.png").convert("RGB")).astype(float)

    # Each pixel is the average of the source pixels under it, weighted by their overlap.
    def weights(source, target):
        m = np.zeros((target, source))
        for j in range(target):
            for i in range(source):
                m[j, i] = max(0, min((j + 1) * source, (i + 1) * target) - max(j * source, i * target))
        return m / m.sum(axis=1, keepdims=True)

    rows, columns = weights(twice.shape[0], size[1]), weights(twice.shape[1], size[0])
    want = np.floor(np.einsum("yi,ixc,jx->yjc", rows, twice, columns) + 0.5)
    tolerance = 0 if size == (twice.shape[1], twice.shape[0]) else 1
want = np.asarray(want).astype(int)
h, w = want.shape[:2]
# Candidates: where the top-left pixel matches; then the whole picture is compared.
ys, xs = np.nonzero(np.all(np.abs(shot - want[0, 0]) <= tolerance, axis=-1))
best = None
for y, x in zip(ys, xs):
    if y + h > shot.shape[0] or x + w > shot.shape[1]:
        continue
    if np.abs(shot[y, x:x + w] - want[0]).max() > tolerance:
        continue
    diff = np.abs(shot[y:y + h, x:x + w] - want)
    if best is None or diff.max() < best[0]:
        best = (diff.max(), diff.mean(), x, y)
if best is None:
    print("banner %dx%d not found" % (w, h))
    sys.exit(1)
print("banner %dx%d at %d,%d: largest difference %d, mean %.3f" % (w, h, best[2], best[3], best[0], best[1]))
sys.exit(0 if best[0] <= tolerance else 1)
PY
}

# icon_is_program <X window>: its first _NET_WM_ICON frame matches the icon file's frame of
# that size (alpha-weighted colours within a few steps; the generic icon is nothing like it).
icon_is_program() {
  local icon i
  # Wine sets the property a moment after the window shows.
  for i in 1 2 3 4 5 6 7 8 9 10; do
    icon=$(xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>&1)
    [[ $icon == *=* ]] && break
    sleep 0.5
  done
  printf '%s\n' "$icon" >"$E2E_DIR/logs/icon.txt"
  /usr/bin/python3 - "$E2E_DIR/logs/icon.txt" "$E2E_REPO/assets/icons/pomuran.ico" <<'PY'
import re, sys
import numpy as np
from PIL import Image

numbers = [int(v) for v in re.findall(r"\d+", open(sys.argv[1]).read().split("=", 1)[-1])]
if len(numbers) < 2:
    print("no _NET_WM_ICON on the window")
    sys.exit(1)
w, h = numbers[0], numbers[1]
argb = np.array(numbers[2:2 + w * h], np.uint32).reshape(h, w)
got = np.stack([(argb >> s) & 255 for s in (16, 8, 0, 24)], axis=-1).astype(float)
ico = Image.open(sys.argv[2])
ico.size = (w, h)
want = np.asarray(ico.convert("RGBA")).astype(float)
weigh = lambda a: a[..., :3] * a[..., 3:] / 255.0
diff = np.abs(weigh(got) - weigh(want)).mean()
print("window icon %dx%d against pomuran.ico: mean difference %.2f" % (w, h, diff))
sys.exit(0 if diff < 6 else 1)
PY
}

e2e_screen_start
screen_x=$(xdotool search --onlyvisible --name '^ぽむらんセーバー$' | head -1)
e2e_check "the screen window carries the program's icon" icon_is_program "${screen_x:-0}"
e2e_screen_stop >/dev/null

for dpi in 96 144 192; do
  [ "$dpi" = 96 ] || e2e_set_dpi "$dpi" || e2e_fail "LogPixels $dpi set"
  pid=$(e2e_wine_bg "$POMU_SCR" /c)
  e2e_check "$dpi DPI: the settings dialog opens" drv wait "$TITLE" 30
  sleep 1
  e2e_screenshot "settings-$dpi.png"
  e2e_check "$dpi DPI: the banner is drawn from the picture made for it" banner_is "settings-$dpi.png" "$dpi"
  drv close "$TITLE"
  e2e_wait_exit "$pid" 20 >/dev/null
done

e2e_end
