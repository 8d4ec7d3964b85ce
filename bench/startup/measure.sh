#!/bin/sh
# Start-up time and peak memory of `QT316 --smoke` against a minimal Qt
# Widgets program, both offscreen. The two run in interleaved pairs, so a
# machine that gets busier or quieter during the measurement shifts both
# sides alike; the ratios are medians of the per-pair ratios.
# Usage: bench/startup/measure.sh [N]   (N pairs, default 21; after a build in
# build/; needs GNU time, Debian package `time`)
set -e
cd "$(dirname "$0")/../.."
N=${1:-21}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The studio's settings go to a folder of the measurement's own.
export QT316_CONFIG_DIR="$work/config"
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Prints "milliseconds peak-kB" for one run of the command.
one() {
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  read -r kb < "$work/rss"
  echo "$(( (end - start) / 1000000 )) $kb"
}
i=0
while [ $i -lt "$N" ]; do
  set -- $(one build/bin/minimal_widgets)
  bt=$1 bm=$2
  set -- $(one build/bin/QT316 --smoke)
  at=$1 am=$2
  echo "$bt $bm $at $am" >> "$work/pairs"
  i=$((i + 1))
done
col() { awk -v c="$1" '{print $c}' "$work/pairs" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ if ($b > 0) print $a / $b }' "$work/pairs" | median; }
printf '%-18s %10s %12s\n' program "time (ms)" "peak RSS (kB)"
printf '%-18s %10s %12s\n' minimal_widgets "$(col 1)" "$(col 2)"
printf '%-18s %10s %12s\n' "QT316 --smoke" "$(col 3)" "$(col 4)"
printf 'ratio: time %.2f, memory %.2f (medians of %d interleaved pairs)\n' "$(ratio 3 1)" "$(ratio 4 2)" "$N"
