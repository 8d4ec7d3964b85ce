#!/bin/sh
# Shared set-up for run.sh, test.sh and bench/soak.sh: install what a fresh
# Debian 12 machine lacks, configure a Release build in build/ and build it
# (or the targets named) with all cores.
# Sourced, not run: the caller's working directory is the project root.

PACKAGES="cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  libgl-dev libqscintilla2-qt6-dev libhidapi-dev libsimpleini-dev libicu-dev
  libmodbus-dev libgtest-dev libgmock-dev libbenchmark-dev socat
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin"

qt316_install_packages() {
  missing=""
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing missing packages:$missing"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Missing packages:$missing - run as root or install them first." >&2; return 1; }
    SUDO="sudo"
  fi
  $SUDO apt-get update -q || return 1
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing || return 1
}

# qt316_build [DIR [CMAKE OPTIONS...]]: configures DIR (default build) once
# with the given options, then builds it.
qt316_build() {
  dir=${1:-build}
  [ $# -gt 0 ] && shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}

# qt316_build_targets TARGET...: only the targets named, in build/.
qt316_build_targets() {
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release || return 1
  fi
  cmake --build build --parallel "$(nproc)" --target "$@"
}
