#!/usr/bin/env bash
# check_install.sh BUILD APP_ID: installs the build into a scratch folder, as `cmake --install`
# does for a player, and checks what lands there with the desktop's own tools: the menu entry, the
# software centre's entry with the icons it names, the manual page, the font credits, the
# machine-readable copyright file.
set -euo pipefail
build=$1 app_id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

for program in corvane corvane-replay; do
  [ -x "$usr/bin/$program" ] || fail "no $program in bin/"
done
[ -f "$usr/share/doc/corvane/NOTICE" ] || fail "no NOTICE in share/doc/corvane/"
/usr/bin/python3 "$(dirname "$0")/check_copyright.py" "$usr/share/doc/corvane/copyright" \
  "$(dirname "$0")/../.." || fail "the copyright file"
grep -q '<project_license>MIT</project_license>' "$usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "the software centre's entry names no MIT licence"

entry=$usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || fail "the menu entry's categories"
grep -qx "Icon=$app_id" "$entry" || fail "the menu entry's icon"

# The width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then fail "no icon of $size pixels"; continue; fi
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done

if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"
else
  echo "appstreamcli is not installed: the software centre's entry is not validated"
fi

# Each manual page, with a phrase that only reads when the page is whole.
for page_and_phrase in "corvane:PrintScreen" "corvane-replay:tones.txt"; do
  page=$usr/share/man/man6/${page_and_phrase%%:*}.6.gz
  if [ -f "$page" ]; then
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page $page: $warnings"
    man -l "$page" | grep -q "${page_and_phrase#*:}" || fail "the manual page $page does not read"
  else
    fail "no manual page $page"
  fi
done

exit $failed
