#!/usr/bin/env bash
# What the running screen plays, heard through Wine's ALSA output going into a raw file:
#   - with "Sound" on, the appear sound (PomuranScrData\Shutugen.wav) and the row-done sound
#     (Seikai.wav) are found whole in the captured output (BallSpeed 1 lets the first row
#     fill within seconds); the first sound starts within 50 ms of the device's start (the
#     device is opened for an effect and released when it has ended, so every opening begins
#     with a sound); and the device is open for a small part of the run only;
#   - with "Sound" 0 no sound device is opened at all (no capture file is made);
#   - with no sound device at all the screen runs, shows no message and ends normally;
#   - with the appear sound missing and the row-done sound broken, the screen still runs (a bad
#     effect file costs only that effect) and ends normally.
# The capture holds whatever the device mixed (resampled, in the mixer's own format), so the
# appear sound is looked for by normalised cross-correlation, not byte for byte.
#
#   tests/e2e/sound_capture.sh        (POMU_WIN64_BUILD names the x86_64 build, default build/win64)
source "$(dirname "$0")/lib.sh"

e2e_begin sound_capture 1024x768
APPEAR="$(dirname "$POMU_SCR")/PomuranScrData/Shutugen.wav"
e2e_need "$POMU_SCR" "$APPEAR" "$E2E_PROGRAMS/wininfo.exe"
mkdir -p "$E2E_USERDATA"

# Settei.ini with the given Sound value and the fastest fall.
write_settings() {
  printf '[Settei]\r\nSound=%s\r\nBallSpeed=1\r\n' "$1" >"$E2E_USERDATA/Settei.ini"
}

# Runs the screen ($3, default POMU_SCR) for $1 seconds, ends it with a key and answers the
# exit code; a message box seen while it runs is written to $E2E_DIR/logs/boxes-$2.txt.
run_screen() {
  local seconds=$1 tag=$2 program=${3:-$POMU_SCR} pid rc
  pid=$(e2e_wine_bg "$program" /s)
  if ! e2e_wait_window TPomuranScrForm 30 >/dev/null; then
    e2e_kill "$pid"
    return 90
  fi
  sleep "$seconds"
  e2e_wininfo list --class '#32770' --visible >"$E2E_DIR/logs/boxes-$tag.txt" 2>&1
  xdotool key shift
  e2e_wait_exit "$pid" 30
  rc=$?
  return $rc
}

no_message_box() { ! grep -q 'hwnd=' "$E2E_DIR/logs/boxes-$1.txt"; }

# Prints "peak <largest magnitude> match <best correlation with the wave> start <ms of the
# first sound from the start of the capture> seconds <length of the capture>".
analyse() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import os, struct, sys
import numpy as np

# A capture file that was never made means nothing reached the device: silence.
capture, wave = sys.argv[1], sys.argv[2]
raw = open(capture, 'rb').read() if os.path.exists(capture) else b''
data = open(wave, 'rb').read()
pos, rate, samples = 12, 22050, np.zeros(1)
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    if cid == b'fmt ':
        rate = struct.unpack('<I', data[pos + 12:pos + 16])[0]
    if cid == b'data':
        samples = np.frombuffer(data[pos + 8:pos + 8 + size], dtype='<i2').astype(np.float64)
    pos += 8 + size + (size & 1)

peak, best, start, seconds = 0.0, 0.0, -1.0, 0.0
# Wine mixes into 32-bit float stereo; 16-bit stereo is tried as well.
for fmt, scale in (('<f4', 1.0), ('<i2', 32768.0)):
    a = np.frombuffer(raw[:len(raw) // 8 * 8], dtype=fmt).astype(np.float64)[0::2] / scale
    if fmt == '<f4':
        peak = float(np.abs(a).max()) if len(a) else 0.0
        loud = np.nonzero(np.abs(a) > 0.01)[0]
        start = float(loud[0]) / 48 if len(loud) else -1.0
        seconds = len(a) / 48000.0
    for out_rate in (48000, 44100):
        n = int(len(samples) * out_rate / rate)
        if n < 16 or len(a) < n:
            continue
        t = np.interp(np.arange(n) * rate / out_rate, np.arange(len(samples)), samples)
        t -= t.mean()
        t /= np.linalg.norm(t)
        size = 1 << int(np.ceil(np.log2(len(a) + n)))
        corr = np.fft.irfft(np.fft.rfft(a, size) * np.conj(np.fft.rfft(t, size)), size)[:len(a) - n + 1]
        c2 = np.concatenate([[0.0], np.cumsum(a * a)])
        energy = np.sqrt(np.maximum(c2[n:] - c2[:-n], 1e-18))
        ncc = np.where(energy > 1e-4, corr / energy, 0.0)
        best = max(best, float(ncc.max()))
print('peak %.4f match %.3f start %.1f seconds %.2f' % (peak, best, start, seconds))
EOF
}

# 1. Sound on: the effects are heard whole, start at once and the device rests between them.
write_settings 1
e2e_capture_sound "$E2E_DIR/capture-on.raw"
run_screen 12 on
rc=$?
e2e_check "with Sound on the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with Sound on no message box is shown" no_message_box on
e2e_check "the sound device was opened (capture file made)" test -s "$E2E_DIR/capture-on.raw"
above() { /usr/bin/python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }
for wave in Shutugen Seikai; do
  result=$(analyse "$E2E_DIR/capture-on.raw" "$(dirname "$APPEAR")/$wave.wav")
  e2e_log "Sound on, $wave.wav: $result"
  match=$(echo "$result" | awk '{print $4}')
  e2e_check "$wave.wav is in the captured output whole (correlation $match)" above "$match" 0.9
done
start=$(echo "$result" | awk '{print $6}') seconds=$(echo "$result" | awk '{print $8}')
e2e_check "the first sound starts within 50 ms of the device's start ($start ms)" above 50 "$start"
e2e_check "the first sound is there at all ($start ms)" above "$start" -0.5
e2e_check "the device was open for under half of the 12 s run ($seconds s captured)" above 6 "$seconds"

# 2. Sound 0: nothing is played.
write_settings 0
e2e_capture_sound "$E2E_DIR/capture-off.raw"
run_screen 6 off
rc=$?
e2e_check "with Sound 0 the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with Sound 0 no sound device is opened (no capture file)" test ! -e "$E2E_DIR/capture-off.raw"

# 3. No sound device: silent, no message, normal end.
rm -f "$HOME/.asoundrc"
write_settings 1
run_screen 6 nodevice
rc=$?
e2e_check "without a sound device the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "without a sound device no message box is shown" no_message_box nodevice
e2e_check "without a sound device no debug log is written" test ! -e "$(dirname "$POMU_SCR")/DDSD_DebugLog.txt"

# 4. Broken effect files, with a sound device: the screen keeps running.
PROGRAM_DIR="$E2E_DIR/program"
mkdir -p "$PROGRAM_DIR"
cp "$POMU_SCR" "$PROGRAM_DIR/"
cp -r "$(dirname "$POMU_SCR")/PomuranScrData" "$PROGRAM_DIR/"
rm -f "$PROGRAM_DIR/PomuranScrData/Shutugen.wav"
printf 'not a wave file' >"$PROGRAM_DIR/PomuranScrData/Seikai.wav"
e2e_capture_sound "$E2E_DIR/capture-broken.raw"
run_screen 6 broken "$PROGRAM_DIR/$(basename "$POMU_SCR")"
rc=$?
e2e_check "with broken effect files the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with broken effect files no message box is shown" no_message_box broken
e2e_check "with broken effect files the sound device was still used" test -s "$E2E_DIR/capture-broken.raw"
e2e_end
