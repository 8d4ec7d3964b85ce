#!/bin/sh
# Build everything and run every test (labels unit, gui, e2e, peer).
#   ./test.sh                 the Release build in build/
#   ./test.sh --sanitize      the same suite built with AddressSanitizer and
#                             UndefinedBehaviorSanitizer in build-asan/
# Other arguments go to ctest (e.g. -L unit).
set -e
cd "$(dirname "$0")"
. scripts/setup.sh
qt316_install_packages
dir=build
if [ "$1" = "--sanitize" ]; then
  shift
  dir=build-asan
  qt316_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT316_SANITIZE=ON
  # Any finding, leaks included, ends the program that made it: its test fails.
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export ASAN_OPTIONS UBSAN_OPTIONS
else
  qt316_build "$dir"
fi
set +e
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" "$@"
exit $?
