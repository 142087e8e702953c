#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# desktop_files_test.sh DATA_FOLDER METAINFO: the desktop entry and the AppStream file
# validate, and the MIME database built from our types names them for song files
# (xdg-mime asks GLib, as GNOME and most file managers do).
set -euo pipefail
data=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli update-mime-database xdg-mime; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
desktop-file-validate "$data"/*.desktop
appstreamcli validate --no-net "$metainfo"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/mime/packages" "$work/songs"
cp "$data/hibiki-mime.xml" "$work/share/mime/packages/hibiki.xml"
update-mime-database "$work/share/mime"
songs=$work/songs
printf 'Title\r\n\x1a\0\0\0' > "$songs/SONG.MDX"
printf 'Title\r\n\x1a\0\0\0' > "$songs/song.mdx"
printf '\0\0\0\0\0\0' > "$songs/DRUMS.PDX"
printf '\0\x18\0\0\0' > "$songs/SONG.M"
printf '\0\x18\0\0\0' > "$songs/song.m2"
printf '\0\x18\0\0\0' > "$songs/song.m86"
printf '\0\x18\0\0\0' > "$songs/song.ovi"
printf '\0\x18\0\0\0' > "$songs/SONG.OPI"
printf 'SNES-SPC700 Sound File Data v0.30\x1a\x1a' > "$songs/song.spc"
printf 'SNES-SPC700 Sound File Data v0.30\x1a\x1a' > "$songs/named-otherwise.bin"
status=0
expect() {
  local got
  got=$(XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share:/usr/share" XDG_CURRENT_DESKTOP=GNOME \
        xdg-mime query filetype "$songs/$1" 2>/dev/null)
  if [ "$got" != "$2" ]; then echo "FAIL: $1 is '$got', not '$2'"; status=1; else echo "ok: $1 $got"; fi
}
expect SONG.MDX audio/x-mdx
expect song.mdx audio/x-mdx
expect DRUMS.PDX audio/x-pdx
expect SONG.M audio/x-pmd
expect song.m2 audio/x-pmd
expect song.m86 audio/x-pmd
expect song.ovi audio/x-fmp
expect SONG.OPI audio/x-fmp
expect song.spc audio/x-spc
expect named-otherwise.bin audio/x-spc
exit $status
