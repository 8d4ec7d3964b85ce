#!/bin/sh
# Builds the libFuzzer harnesses with clang in build-fuzz/ and runs them.
#   scripts/fuzz.sh                  every harness, 60 seconds each
#   scripts/fuzz.sh TARGET [SECONDS] one harness (fuzz_link) or the harnesses
#                                    of one area (console, link, shell, sim, studio,
#                                    tester, toolchain)
# Each harness starts from the seeds in fuzz/<area>/corpus; the inputs it
# finds go to build-fuzz/runs/<harness>/corpus, crashing inputs to
# build-fuzz/runs/<harness>/crash-*. Exits non-zero when a harness failed.
set -e
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}

missing=""
command -v clang++ >/dev/null 2>&1 || missing="clang"
command -v ld.lld >/dev/null 2>&1 || missing="$missing lld"
if [ -n "$missing" ]; then
  echo "Installing missing packages: $missing"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Missing packages: $missing - run as root or install them first." >&2; exit 1; }
    SUDO="sudo"
  fi
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi

dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
  launcher=""
  command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQT316_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $launcher
fi
harnesses=$(ninja -C "$dir" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort)
selected=""
for h in $harnesses; do
  area=$(echo "$h" | cut -d_ -f2)
  case "$target" in all|"$h"|"$area") selected="$selected $h" ;; esac
done
[ -n "$selected" ] || { echo "No harness called $target; there are: $harnesses" >&2; exit 1; }
# shellcheck disable=SC2086
cmake --build "$dir" --target $selected

summary=""
failed=0
for h in $selected; do
  area=$(echo "$h" | cut -d_ -f2)
  run="$dir/runs/$h"
  mkdir -p "$run/corpus"
  echo "== $h: $seconds s, seeds in fuzz/$area/corpus, findings in $run"
  status=ok
  "$dir/bin/$h" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$run/" \
    "$run/corpus" "fuzz/$area/corpus" 2>"$run/log" || status="FAILED (see $run/log and $run/crash-*)"
  tail -n 30 "$run/log" | grep -E '^(==|SUMMARY|artifact_prefix|stat::)' || true
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
  [ "$status" = ok ] || failed=1
  summary="$summary$h: ${execs:-?} executions, $status
"
done
printf '\n%s' "$summary"
exit $failed
