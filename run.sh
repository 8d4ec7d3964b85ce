#!/bin/sh
# Build if needed and start the studio. Without arguments the studio starts
# with its virtual controller (--simulator); arguments go to QT316 instead,
# e.g. ./run.sh --serial /dev/ttyUSB0 for a real controller.
set -e
cd "$(dirname "$0")"
. scripts/setup.sh
qt316_install_packages
qt316_build
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "No display found: the studio is a desktop program and needs a graphical session." >&2
  echo "Run ./run.sh from a desktop (or set DISPLAY), or check the build headless with:" >&2
  echo "  QT_QPA_PLATFORM=offscreen ./run.sh --smoke" >&2
  exit 1
fi
[ $# -eq 0 ] && set -- --simulator
exec ./build/bin/QT316 "$@"
