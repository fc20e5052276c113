#!/usr/bin/env bash
# Makes the preview window's still picture (assets/forms/preview.jpg, 370 x 277, and its
# double-size twin preview_2x.jpg, 740 x 554, from the same view) from a
# real view of the running screen: starts the built screen saver under Wine at 1024 x 768
# with the fastest fall and meanings shown, waits until several rows have filled, takes a
# screenshot and scales it down. Needs the win64 build (build/win64) and the test harness.
#   assets/make_preview_still.sh [seconds-to-wait]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
wait_seconds=${1:-75}
source "$here/tests/e2e/lib.sh"
e2e_begin preview_still 1024x768
e2e_need "$POMU_SCR"

mkdir -p "$E2E_USERDATA"
printf '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n' > "$E2E_USERDATA/Settei.ini"

pid=$(e2e_wine_bg "$POMU_SCR" /s)
e2e_check "screen window appears" e2e_wait_window TPomuranScrForm 60 >/dev/null
sleep "$wait_seconds"
e2e_screenshot still-full.png
e2e_kill "$pid" || true

convert "$E2E_DIR/still-full.png" -resize '370x277!' -quality 92 "$here/assets/forms/preview.jpg"
convert "$E2E_DIR/still-full.png" -resize '740x554!' -quality 92 "$here/assets/forms/preview_2x.jpg"
e2e_log "wrote assets/forms/preview.jpg and preview_2x.jpg from $E2E_DIR/still-full.png"
e2e_end
