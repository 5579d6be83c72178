#!/usr/bin/env bash
# Installs the build tree BUILD into a scratch prefix, moves the installed
# tree, and checks what a desktop finds there: the programs run, the manual
# pages, desktop entry, save file type, icon and metainfo are in place and
# valid, and a save file opens in the viewer.
#   check_install.sh BUILD VERSION
set -euo pipefail
build=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$scratch/installed" >/dev/null
# Nothing may depend on where the tree was installed.
mv "$scratch/installed" "$scratch/prefix"
prefix=$scratch/prefix
share=$prefix/share

expected="bin/senki
bin/senki-export
share/applications/senki.desktop
share/icons/hicolor/256x256/apps/senki.png
share/icons/hicolor/48x48/apps/senki.png
share/icons/hicolor/scalable/apps/senki.svg
share/man/man1/senki-export.1.gz
share/man/man1/senki.1.gz
share/metainfo/org.example.senki.metainfo.xml
share/mime/packages/senki.xml
share/senki/demo.sav
share/senki/senki.html"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "the installed files are not the expected ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"

# The programs: the viewer answers without a display, the exporter reads the demo save.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/senki" --version)
[ "$answer" = "senki $version" ] || fail "senki --version printed \"$answer\""
answer=$("$prefix/bin/senki-export" --version)
[ "$answer" = "senki-export $version" ] || fail "senki-export --version printed \"$answer\""
status=0
"$prefix/bin/senki-export" info "$share/senki/demo.sav" --bogus 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option exited $status, not 2"
info=$("$prefix/bin/senki-export" info "$share/senki/demo.sav" --json)
grep -q '"records": 144,' <<<"$info" || fail "senki-export info on the demo save printed: $info"

# The manual pages format without a warning.
for page in "$share"/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# The desktop entry, and the metainfo together with the entry it launches.
problems=$(desktop-file-validate "$share/applications/senki.desktop")
[ -z "$problems" ] || fail "$problems"
appstreamcli validate-tree --no-net --pedantic "$prefix" >/dev/null ||
  fail "$(appstreamcli validate-tree --no-net --pedantic "$prefix")"
newest=$(grep -o -m1 '<release version="[^"]*"' "$share/metainfo/org.example.senki.metainfo.xml")
[ "$newest" = "<release version=\"$version\"" ] || fail "the newest release in the metainfo is $newest, not $version"

# The icon the entry names, at each size.
icon=$(sed -n 's/^Icon=//p' "$share/applications/senki.desktop")
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1 "x" $2}'; }
for size in 48 256; do
  file=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ "$(png_size "$file")" = "${size}x${size}" ] || fail "$file is not a ${size} pixel square"
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"

# A save file is of the game's type, and the viewer is the program that opens
# it. The type is looked up in one database with the system's types, as on an
# installed system, so that the other *.sav types compete with it.
export PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$scratch/data:$share XDG_DATA_HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
mkdir -p "$scratch/data/mime/packages"
cp /usr/share/mime/packages/*.xml "$share/mime/packages/senki.xml" "$scratch/data/mime/packages/"
update-mime-database "$scratch/data/mime"
update-desktop-database "$share/applications"
type=$(gio info -a standard::content-type "$share/senki/demo.sav" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-torumeria-save ] || fail "the demo save is of type \"$type\""
opener=$(gio mime "$type" | sed -n 's/^Default application for .*: //p')
[ "$opener" = senki.desktop ] || fail "$type opens with \"$opener\""
