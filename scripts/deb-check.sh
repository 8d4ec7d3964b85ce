#!/bin/sh
# Checks the Debian package as a user would meet it: installs it with apt into
# a fresh Debian 12 made by debootstrap, starts the studio there (offscreen)
# and the other programs, and runs lintian on it. Needs root, debootstrap,
# lintian and Debian's mirror (DEBIAN_MIRROR to use another).
#
#   scripts/deb-check.sh [PACKAGE.deb [ROOT]]
#
# PACKAGE.deb defaults to the newest build/qt316_*.deb (made by
# `cd build && cpack -G DEB`); ROOT, the new system's folder, to
# /var/tmp/qt316-bookworm. An existing ROOT is reused as it is; remove it
# for a fresh system.
set -eu

deb=${1:-$(ls -t build/qt316_*.deb 2>/dev/null | head -n 1)}
root=${2:-/var/tmp/qt316-bookworm}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "deb-check: no package; build one with: cd build && cpack -G DEB" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "deb-check: debootstrap and chroot need root; run it with sudo" >&2; exit 2; }
for tool in debootstrap lintian; do
  command -v "$tool" >/dev/null 2>&1 || { echo "deb-check: $tool is missing: apt-get install $tool" >&2; exit 2; }
done

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap bookworm into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi

mounted=""
cleanup() { for m in $mounted; do umount "$root/$m" 2>/dev/null || true; done; }
trap cleanup EXIT
for m in proc dev dev/pts; do
  mountpoint -q "$root/$m" || { mount --bind "/$m" "$root/$m" && mounted="$m $mounted"; }
done

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== apt-get install $(basename "$deb")"
cp "$deb" "$root/tmp/qt316.deb"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/qt316.deb

echo "== the programs in the new system"
status=0
check() {
  what=$1
  shift
  if in_root "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; status=1; fi
}
check "QT316 --version" QT316 --version
in_root rm -rf /root/.config/QT316
check "QT316 --smoke (offscreen)" env QT_QPA_PLATFORM=offscreen QT316 --smoke
check "studio settings in the user's folder" test -f /root/.config/QT316/config.ini
check "kvlc on an example" sh -c 'rm -rf /tmp/ex && cp -R /usr/share/qt316/examples /tmp/ex && kvlc /tmp/ex/circle.prg'
check "qtr316sim runs the example's tests" qtr316sim --test /tmp/ex/circle.tests
check "qtr316sim --help" sh -c 'qtr316sim --help >/dev/null'
check "QT316_Modbus --help" env QT_QPA_PLATFORM=offscreen QT316_Modbus --help
check "udev rule installed" test -f /usr/lib/udev/rules.d/60-qtr316.rules

echo "== lintian"
# lintian's exit status is non-zero when it reports an error.
if lintian --info --display-info "$deb"; then echo "ok: lintian reports no error"; else echo "FAILED: lintian reports errors" >&2; status=1; fi
exit "$status"
