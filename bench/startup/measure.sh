#!/bin/sh
# Start-up time and peak memory of `QT316 --smoke` against a minimal Qt
# Widgets program, both offscreen, as medians over N runs (default 21).
# Usage: bench/startup/measure.sh [N]   (after a build in build/; needs GNU time,
# Debian package `time`)
set -e
cd "$(dirname "$0")/../.."
N=${1:-21}
export QT_QPA_PLATFORM=offscreen
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() {
  : > /tmp/qt316_times.$$
  : > /tmp/qt316_rss.$$
  i=0
  while [ $i -lt "$N" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o /tmp/qt316_one.$$ "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r kb < /tmp/qt316_one.$$
    echo $(( (end - start) / 1000000 )) >> /tmp/qt316_times.$$
    echo "$kb" >> /tmp/qt316_rss.$$
    i=$((i + 1))
  done
  t=$(median < /tmp/qt316_times.$$)
  m=$(median < /tmp/qt316_rss.$$)
  rm -f /tmp/qt316_times.$$ /tmp/qt316_rss.$$ /tmp/qt316_one.$$
  echo "$t $m"
}
set -- $(measure build/bin/minimal_widgets)
base_t=$1 base_m=$2
set -- $(measure build/bin/QT316 --smoke)
app_t=$1 app_m=$2
printf '%-18s %10s %12s\n' program "time (ms)" "peak RSS (kB)"
printf '%-18s %10s %12s\n' minimal_widgets "$base_t" "$base_m"
printf '%-18s %10s %12s\n' "QT316 --smoke" "$app_t" "$app_m"
awk -v a="$app_t" -v b="$base_t" -v c="$app_m" -v d="$base_m" \
  'BEGIN { printf "ratio: time %.2f, memory %.2f (median of %d runs)\n", (b > 0 ? a / b : 0), c / d, '"$N"' }'
