#!/bin/sh
# Instructions executed by a whole kvlc process compiling the largest program
# (4000 instructions, 128 variables, 128 labels, 200 positions, read from
# files), against GNU as assembling a like-sized x86-64 source, counted with
# valgrind's lackey tool ("guest instrs"). Prints the median of N runs of
# each (default 3) and their ratio. The compiler's goal: at most a quarter of
# what as executes.
# Usage: bench/toolchain/count_instructions.sh [N] [BUILD_DIR]
#   (after building kvlc and bench_toolchain_inputs in BUILD_DIR, default
#   build/; needs valgrind and as, Debian packages valgrind and binutils)
set -e
cd "$(dirname "$0")/../.."
N=${1:-3}
BUILD=${2:-build}
for tool in valgrind as; do
  command -v $tool >/dev/null || { echo "count_instructions.sh: $tool is missing; install it" >&2; exit 2; }
done
for exe in kvlc bench_toolchain_inputs; do
  [ -x "$BUILD/bin/$exe" ] || { echo "count_instructions.sh: build $exe in $BUILD first" >&2; exit 2; }
done
KVLC=$(cd "$BUILD/bin" && pwd)/kvlc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$BUILD/bin/bench_toolchain_inputs" "$work"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Guest instructions of one run of "$@"; the run must succeed, or its count
# would measure an error path.
count() {
  valgrind --tool=lackey --basic-counts=yes --log-file="$work/lackey.log" "$@" >"$work/out.txt" 2>&1 || {
    echo "count_instructions.sh: '$*' failed:" >&2
    cat "$work/out.txt" >&2
    exit 1
  }
  sed -n 's/.*guest instrs: *\([0-9,]*\).*/\1/p' "$work/lackey.log" | tr -d ,
}
measure() {
  : >"$work/counts"
  i=0
  while [ $i -lt "$N" ]; do
    count "$@" >>"$work/counts"
    i=$((i + 1))
  done
  median <"$work/counts"
}

kvlc=$(cd "$work" && LC_ALL=C measure "$KVLC" --decimal-separator=. largest.prg)
as=$(cd "$work" && measure as -o /dev/null like_sized.s)
printf '%-34s %14s\n' "program (median of $N runs)" "guest instrs"
printf '%-34s %14s\n' "kvlc largest.prg" "$kvlc"
printf '%-34s %14s\n' "as like_sized.s" "$as"
awk -v k="$kvlc" -v a="$as" 'BEGIN { printf "ratio kvlc/as: %.3f (goal: 0.25 or less)\n", k / a }'
