#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# installed_tree_test.sh BUILD_FOLDER: installs the build into a temporary prefix,
# renders and plays a demo song from it with a fresh HOME, and checks that the run
# wrote only below the XDG folders of that HOME.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/hibiki-cli share/hibiki/Hibiki.qda share/hibiki/Hibiki.ski share/hibiki/Demo/01_morning.mdx \
         share/applications/io.github.hibiki_player.Hibiki.desktop share/metainfo/io.github.hibiki_player.Hibiki.metainfo.xml \
         share/mime/packages/hibiki.xml share/man/man1/hibiki-cli.1; do
  [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; exit 1; }
done
plugins=$(find "$prefix" -path '*/hibiki/plugins/Kagura.so')
[ -n "$plugins" ] || { echo "FAIL: no Kagura.so below */hibiki/plugins"; exit 1; }
[ ! -e "$prefix/bin/Plugins" ] || { echo "FAIL: plug-ins installed beside the executables"; exit 1; }

home=$work/home
mkdir -p "$home"
run() {
  env -u HIBIKI_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME \
      HOME="$home" "$@"
}
(cd "$work" && run "$prefix/bin/hibiki-cli" render "$prefix/share/hibiki/Demo/01_morning.mdx" \
    -o "$work/out.wav" --max-seconds 2)
[ -s "$work/out.wav" ] || { echo "FAIL: no render"; exit 1; }
(cd "$work" && run "$prefix/bin/hibiki-cli" play "$prefix/share/hibiki/Demo/01_morning.mdx" \
    --device null --seconds 1 >/dev/null)
(cd "$work" && run "$prefix/bin/hibiki-cli" list "$prefix/share/hibiki/Demo/" >/dev/null)

# The window too, on a private session bus, ended through its media-control interface.
if command -v dbus-run-session >/dev/null && command -v dbus-send >/dev/null; then
  cat > "$work/window.sh" <<'WINDOW'
set -euo pipefail
"$1/bin/hibiki" "$1/share/hibiki/Demo/" >/dev/null 2>&1 & pid=$!
for _ in $(seq 300); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.hibiki 2>/dev/null | grep -q true && break
  sleep 0.1
done
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.hibiki /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Quit
wait "$pid"
WINDOW
  (cd "$work" && run QT_QPA_PLATFORM=offscreen dbus-run-session -- bash "$work/window.sh" "$prefix" 2>/dev/null)
  [ -f "$home/.config/hibiki/Hibiki.ini" ] || { echo "FAIL: the window kept no settings in ~/.config/hibiki"; exit 1; }
  [ -f "$home/.local/state/hibiki/terminal.log" ] || { echo "FAIL: no trace log in ~/.local/state/hibiki"; exit 1; }
fi

stray=$(cd "$home" && find . -type f | grep -v -E '^\./(\.config|\.cache|\.local/state|\.local/share)/hibiki/' || true)
if [ -n "$stray" ]; then echo "FAIL: written outside the XDG folders:"; echo "$stray"; exit 1; fi
left=$(cd "$work" && ls -A | grep -v -E '^(prefix|home|out\.wav|window\.sh)$' || true)
if [ -n "$left" ]; then echo "FAIL: written into the working folder: $left"; exit 1; fi
echo "installed tree ok: $(cd "$home" && find . -type f | wc -l) files below the XDG folders"

# Portable use: a "portable" file beside the executables keeps everything there.
touch "$prefix/bin/portable"
(cd "$work" && run "$prefix/bin/hibiki-cli" list "$prefix/share/hibiki/Demo/" >/dev/null)
[ -e "$prefix/bin/terminal.log" ] || [ -d "$prefix/bin/Catalog" ] ||
  { echo "FAIL: portable use wrote nothing beside the executables"; ls -A "$prefix/bin"; exit 1; }
echo "portable ok"
