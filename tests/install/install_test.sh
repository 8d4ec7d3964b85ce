#!/bin/sh
# Installs the build into a fresh prefix, makes it read-only and runs the
# programs from there as a user whose home folder has Polish letters in its
# name: nothing may come from the source or build tree, nothing may be
# written into the installed folder, and the studio's settings must land in
# the user's configuration folder.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source_dir=$2

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix="$work/opt/qt316"
home="$work/home/łukasz"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install into $prefix did not complete (build every target first)" >&2
  exit 1
}
chmod -R a-w "$prefix"
mkdir -p "$home"
export HOME="$home" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
unset XDG_CONFIG_HOME QT316_CONFIG_DIR
# Run from elsewhere, so that a file found through the working folder shows.
cd "$work"
listing() { (cd "$prefix" && find . -print | LC_ALL=C sort); }
before=$(listing)

for f in bin/QT316 bin/QT316_Modbus bin/kvlc bin/qtr316sim bin/qt316ctl share/qt316/kvl_help.html \
         share/man/man1/QT316.1.gz share/man/man1/QT316_Modbus.1.gz share/man/man1/kvlc.1.gz \
         share/man/man1/qtr316sim.1.gz share/man/man1/qt316ctl.1.gz \
         share/applications/pl.qtr316.QT316.desktop share/applications/pl.qtr316.QT316_Modbus.desktop \
         share/mime/packages/qt316.xml share/metainfo/pl.qtr316.QT316.metainfo.xml \
         share/icons/hicolor/scalable/apps/pl.qtr316.QT316.svg share/icons/hicolor/48x48/apps/pl.qtr316.QT316_Modbus.png \
         lib/udev/rules.d/60-qtr316.rules; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done

version=$("$prefix/bin/QT316" --version 2>&1)
[ "$version" = "ZAR316-EV 1.701" ] || fail "QT316 --version printed '$version'"

"$prefix/bin/QT316" --smoke >"$work/smoke.log" 2>&1 || { cat "$work/smoke.log" >&2; fail "QT316 --smoke failed"; }
config="$home/.config/QT316/config.ini"
if [ -f "$config" ]; then
  grep -q '^M1UserName=M1' "$config" || fail "config.ini in the user's folder lacks the axis names the studio stores"
else
  fail "the studio kept no config.ini in the user's folder ($config)"
fi

# The examples are read-only where installed: compile a copy, and run its tests
# in the installed virtual controller.
cp -R "$prefix/share/qt316/examples" "$work/examples" && chmod -R u+w "$work/examples"
"$prefix/bin/kvlc" "$work/examples/circle.prg" >"$work/kvlc.log" 2>&1 || { cat "$work/kvlc.log" >&2; fail "kvlc failed on an installed example"; }
[ -s "$work/examples/circle.kvc" ] || fail "kvlc wrote no circle.kvc"
"$prefix/bin/qtr316sim" --test "$work/examples/circle.tests" >"$work/sim.log" 2>&1 ||
  { cat "$work/sim.log" >&2; fail "the installed qtr316sim failed the example's tests"; }
"$prefix/bin/qtr316sim" --help 2>&1 | grep -q '^Usage: qtr316sim' || fail "qtr316sim --help printed no usage"
"$prefix/bin/kvlc" --help 2>&1 | grep -q '^Usage: kvlc' || fail "kvlc --help printed no usage"

after=$(listing)
[ "$before" = "$after" ] || fail "files appeared in the installed folder: $(printf '%s\n' "$after" | grep -vxF "$before" | tr '\n' ' ')"

# Text files that name the source or the build folder would break once the
# trees are gone.
named=$(grep -rIl -e "$source_dir" -e "$build" "$prefix" 2>/dev/null)
[ -z "$named" ] || fail "installed files name the source or build folder: $named"

[ "$failures" -eq 0 ] && echo "installed programs ran from a read-only prefix"
exit "$failures"
