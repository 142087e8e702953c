#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mpris_test.sh BIN_FOLDER: the window on a private session bus, driven through MPRIS
# (play, pause, next, seek) with playerctl, and its metadata read back with the
# song's Japanese title and an SPC dump's artist.
set -euo pipefail
bin=$1
for tool in dbus-run-session dbus-send playerctl python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/songs"
# Two songs of our own; the first gets a Japanese (code page 932) title.
python3 - "$bin/Demo/01_morning.mdx" "$bin/Demo/03_bells.mdx" "$work/songs" <<'PY'
import sys
first, second, out = sys.argv[1:]
data = open(first, 'rb').read()
end = data.index(b'\r\n\x1a')
open(out + '/a_morning.mdx', 'wb').write('朝の街角'.encode('cp932') + data[end:])
open(out + '/b_bells.mdx', 'wb').write(open(second, 'rb').read())
# A silent SPC dump whose text tag names its artist in code page 932.
spc = bytearray(66048)
spc[0:33] = b'SNES-SPC700 Sound File Data v0.30'
spc[0x21:0x25] = bytes([26, 26, 26, 30])
def put(offset, text):
    spc[offset:offset + len(text)] = text
put(0x2E, 'フィールド'.encode('cp932'))
put(0xA9, b'60')
put(0xAC, b'1000')
put(0xB1, '古代祐三'.encode('cp932'))
spc[0xD2] = ord('0')
open(out + '/c_field.spc', 'wb').write(bytes(spc))
PY
export HIBIKI_HOME=$work/home QT_QPA_PLATFORM=offscreen

cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -euo pipefail
bin=$1 work=$2
fail() { echo "FAIL: $*"; playerctl -p hibiki metadata 2>&1 || true; kill "$pid" 2>/dev/null || true; exit 1; }
wait_for() {  # wait_for SECONDS COMMAND...: until the command succeeds
  local until=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do [ $SECONDS -lt $until ] || return 1; sleep 0.1; done
}
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.hibiki | grep -q 'boolean true'
}
status_is() { [ "$(playerctl -p hibiki status 2>/dev/null)" = "$1" ]; }
quit() {
  dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.hibiki /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Quit
}

# A first start writes the settings file; the silent device keeps the test off the sound card.
"$bin/hibiki" >/dev/null 2>&1 & pid=$!
wait_for 30 owned || fail "the player never appeared on the bus"
quit
wait "$pid" || true
[ -f "$work/home/Hibiki.ini" ] || fail "no settings file after the first run"
sed -i 's/^UseDSound=.*/UseDSound=0/' "$work/home/Hibiki.ini"
# MDX through MXDRVg, whose play time follows a seek.
sed -i '/^\[MXDRVg\]/,/^\[/ s/^Enabled=.*/Enabled=1/' "$work/home/Hibiki.ini"

"$bin/hibiki" "$work/songs/a_morning.mdx" >/dev/null 2>&1 & pid=$!
wait_for 30 owned || fail "the player never appeared on the bus"
wait_for 10 status_is Playing || fail "not playing: $(playerctl -p hibiki status 2>&1)"
title=$(playerctl -p hibiki metadata xesam:title)
[ "$title" = "朝の街角" ] || fail "title is '$title'"
case $(playerctl -p hibiki metadata xesam:url) in *a_morning.mdx) ;; *) fail "wrong url" ;; esac
[ "$(playerctl -p hibiki metadata xesam:genre)" = "MXDRVg" ] || fail "genre"
playerctl -p hibiki pause
wait_for 5 status_is Paused || fail "pause"
playerctl -p hibiki play
wait_for 5 status_is Playing || fail "play"
playerctl -p hibiki position 3
past() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 2.5 else 1)" "$(playerctl -p hibiki position)"; }
wait_for 10 past || fail "position $(playerctl -p hibiki position) after a seek to 3 s"
[ -z "$(playerctl -p hibiki metadata xesam:artist 2>/dev/null)" ] || fail "an MDX song has no artist"
playerctl -p hibiki next
wait_for 5 sh -c 'playerctl -p hibiki metadata xesam:url | grep -q b_bells.mdx' || fail "next"
playerctl -p hibiki next
wait_for 5 sh -c 'playerctl -p hibiki metadata xesam:url | grep -q c_field.spc' || fail "next to the SPC dump"
artist=$(playerctl -p hibiki metadata xesam:artist)
[ "$artist" = "古代祐三" ] || fail "artist is '$artist'"
[ "$(playerctl -p hibiki metadata xesam:composer)" = "古代祐三" ] || fail "composer"
playerctl -p hibiki previous
wait_for 5 sh -c 'playerctl -p hibiki metadata xesam:url | grep -q b_bells.mdx' || fail "previous"
playerctl -p hibiki stop
wait_for 5 status_is Stopped || fail "stop"
quit
wait "$pid" || true
echo "mpris ok"
SESSION
dbus-run-session -- bash "$work/session.sh" "$bin" "$work"
