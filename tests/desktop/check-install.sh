#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads there: the launcher
# entry, the icon in every size, and a MIME type that claims *.trl.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/tarnel"
test -x "$prefix/libexec/tarnel/tarnel-window"
"$prefix/bin/tarnel" --version >/dev/null
desktop-file-validate "$prefix/share/applications/tarnel.desktop"
grep -qx 'MimeType=application/x-tarnel;' "$prefix/share/applications/tarnel.desktop"
test -f "$prefix/share/icons/hicolor/scalable/apps/tarnel.svg"
for size in 16 22 32 48 64 128 256; do
  test -f "$prefix/share/icons/hicolor/${size}x${size}/apps/tarnel.png"
done

xmllint --noout "$prefix/share/mime/packages/tarnel.xml"
update-mime-database "$prefix/share/mime"
grep -q 'application/x-tarnel:\*\.trl' "$prefix/share/mime/globs2"
echo "desktop files install and validate"
