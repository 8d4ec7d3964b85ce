#!/bin/sh
# Build if needed and start the studio. Without arguments the studio starts
# with its virtual controller (--simulator); arguments go to QT316 instead,
# e.g. ./run.sh --serial /dev/ttyUSB0 for a real controller.
#   ./run.sh --modbus   the Modbus tester QT316_Modbus, connected to the
#                       virtual controller's Modbus slave (qtr316sim
#                       --modbus-pty), which ends with the tester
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
if [ "$1" = "--modbus" ]; then
  shift
  out=$(mktemp)
  ./build/bin/qtr316sim --modbus-pty >"$out" &
  sim=$!
  trap 'kill "$sim" 2>/dev/null; rm -f "$out"' EXIT INT TERM
  port=""
  for _ in $(seq 50); do
    port=$(head -n 1 "$out")
    [ -n "$port" ] && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "The virtual controller did not start its Modbus port; run ./build/bin/qtr316sim --modbus-pty to see why." >&2
    exit 1
  fi
  echo "Virtual controller's Modbus slave (address 1) on $port"
  ./build/bin/QT316_Modbus --port "$port" --baud 115200 "$@"
  exit $?
fi
[ $# -eq 0 ] && set -- --simulator
exec ./build/bin/QT316 "$@"
