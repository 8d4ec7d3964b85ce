#!/bin/sh
# Build everything and run every test (labels unit, gui, e2e, peer).
set -e
cd "$(dirname "$0")"
. scripts/setup.sh
qt316_install_packages
qt316_build
set +e
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
exit $?
