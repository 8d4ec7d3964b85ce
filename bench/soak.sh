#!/bin/sh
# Fault soak: the whole studio, offscreen, against qtr316sim on a line that
# loses 5 % and damages 1 % of the frames each way, worked as a user would
# (manual moves and stops, settings read and write, program and position
# transfers from the editor) for MINUTES, the last
# fifth of it (at most a minute) on a clean line. Reports disconnections and
# recoveries, how long the link takes to come back once the faults stop, the
# fate of every command, memory and event-loop latency. What is counted and
# how: bench/soak/SoakDriver.cpp.
#
#   bench/soak.sh [MINUTES]        default 10; SOAK_SEED=N repeats a run's faults
#
# Exit code 0 when every goal was met; 1 when one was missed, or the studio
# crashed or hung, or the controller died; 2 when the soak could not start.
set -u
cd "$(dirname "$0")/.."
. scripts/setup.sh
qt316_install_packages || exit 2
qt316_build_targets qtr316sim soak_driver || exit 2

minutes=${1:-10}
seed=${SOAK_SEED:-$(date +%s)}
faults="--drop 0.05 --corrupt 0.01"
work=$(mktemp -d)
sim=""
# The driver stops the controller now and then (SIGSTOP): a stopped one takes
# SIGTERM only once continued.
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null && kill -CONT "$sim"; rm -rf "$work"' EXIT

# shellcheck disable=SC2086
build/bin/qtr316sim --pty $faults --seed "$seed" >"$work/sim.out" 2>"$work/sim.err" &
sim=$!
for _ in $(seq 100); do
  [ "$(wc -l <"$work/sim.out")" -ge 1 ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/sim.out")
if [ -z "$port" ]; then
  echo "soak: qtr316sim printed no port: $(cat "$work/sim.err")" >&2
  exit 2
fi

echo "QT316 fault soak: $minutes min; qtr316sim $faults --seed $seed on $port"
limit=$(awk "BEGIN { print int($minutes * 60 + 120) }")
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 timeout -k 10 "$limit" \
  build/bin/soak_driver --port "$port" --sim-pid "$sim" --minutes "$minutes" --seed "$seed"
driver=$?

verdict=0
case $driver in
  0) ;;
  1) verdict=1 ;;
  124|137) echo "  no hang:                                             MISSED (the studio did not finish within $limit s)"; verdict=1 ;;
  *) echo "  no crash: MISSED (the driver ended with status $driver)"; verdict=1 ;;
esac
if kill -0 "$sim" 2>/dev/null; then
  kill "$sim"
  kill -CONT "$sim"
  wait "$sim"
  simrc=$?
  sim=""
  [ "$simrc" -eq 0 ] || { echo "  qtr316sim ended with status $simrc"; verdict=1; }
else
  echo "  qtr316sim died during the soak"; verdict=1
fi
[ -s "$work/sim.err" ] && { echo "qtr316sim said:"; cat "$work/sim.err"; }
[ "$driver" -le 1 ] && echo "  no hang, no crash:                                   met"
exit $verdict
