#!/bin/sh
# The menu entries, the application metadata and the document types pass the
# desktop's own validators, every file an entry names is there, and the
# desktop tells our documents from other files.
#
#   desktop_files_test.sh SOURCE_DIR
set -u
packaging=$1/packaging
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for tool in desktop-file-validate appstreamcli xmllint; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing: apt-get install desktop-file-utils appstream libxml2-utils" >&2; exit 77; }
done

for app in pl.qtr316.QT316 pl.qtr316.QT316_Modbus; do
  desktop-file-validate "$packaging/$app.desktop" || fail "$app.desktop does not validate"
  appstreamcli validate --no-net "$packaging/$app.metainfo.xml" || fail "$app.metainfo.xml does not validate"
  grep -qx "Icon=$app" "$packaging/$app.desktop" || fail "$app.desktop names another icon"
  grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$packaging/$app.metainfo.xml" ||
    fail "$app.metainfo.xml launches another entry"
  for size in 16 32 48 64 128 256; do
    png="$packaging/icons/$size/$app.png"
    [ -f "$png" ] || { fail "$png is missing"; continue; }
    # Width and height stand at bytes 16..23 of a PNG, big-endian.
    dims=$(od -An --endian=big -tu4 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    [ "$dims" = "$size $size" ] || fail "$png is not $size x $size ($dims)"
  done
done

xmllint --noout "$packaging/qt316-mime.xml" || fail "qt316-mime.xml is not well-formed"
# Each type an entry opens is defined, and each defined type is opened.
for type in $(sed -n 's/^MimeType=//p' "$packaging/pl.qtr316.QT316.desktop" | tr ';' ' '); do
  grep -q "<mime-type type=\"$type\">" "$packaging/qt316-mime.xml" || fail "$type is opened but not defined"
done
for type in $(sed -n 's/.*<mime-type type="\([^"]*\)">.*/\1/p' "$packaging/qt316-mime.xml"); do
  grep -q "^MimeType=.*$type;" "$packaging/pl.qtr316.QT316.desktop" || fail "$type is defined but nothing opens it"
done
# Each program tells the desktop the name of its entry (Wayland matches
# windows to entries, and so to icons, by it).
for pair in studio/app/Application.cpp:pl.qtr316.QT316 tester/main.cpp:pl.qtr316.QT316_Modbus; do
  grep -q "setDesktopFileName(\"${pair#*:}\")" "$1/${pair%%:*}" || fail "${pair%%:*} does not name its entry ${pair#*:}"
done

# The udev rule names the device the studio looks for, by its product name.
product=$(sed -n 's/.*kProductName\[\] = "\([^"]*\)".*/\1/p' "$1/studio/link/LinkManager.h")
[ -n "$product" ] || fail "the USB product name was not found in studio/link/LinkManager.h"
grep -q "^SUBSYSTEM==\"hidraw\", ATTRS{product}==\"$product\", GROUP=\"plugdev\", MODE=\"0660\"" "$packaging/60-qtr316.rules" ||
  fail "60-qtr316.rules does not give plugdev the hidraw device of product '$product'"

# What the desktop makes of files: a settings file is known by its first
# section, other programs' .cfg files stay plain text.
if command -v update-mime-database >/dev/null 2>&1 && command -v gio >/dev/null 2>&1; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/share/mime/packages" "$work/files"
  cp "$packaging/qt316-mime.xml" "$work/share/mime/packages/"
  update-mime-database "$work/share/mime" >/dev/null 2>&1 || fail "update-mime-database refused qt316-mime.xml"
  printf '[Axis0]\r\nUnit=1\r\n' >"$work/files/maszyna.cfg"
  printf '[core]\nname=x\n' >"$work/files/other.cfg"
  printf 'END\r\n' >"$work/files/program.prg"
  type_of() {
    XDG_DATA_HOME="$work/share" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" 2>/dev/null |
      sed -n 's/.*standard::content-type: //p'
  }
  for case in maszyna.cfg:application/x-qt316-settings other.cfg:text/plain program.prg:application/x-qt316-program; do
    file=${case%%:*}
    want=${case#*:}
    got=$(type_of "$work/files/$file")
    [ "$got" = "$want" ] || fail "$file is taken for '$got', not $want"
  done
else
  echo "note: update-mime-database or gio missing (shared-mime-info, libglib2.0-bin): file types not checked" >&2
fi
exit "$failures"
