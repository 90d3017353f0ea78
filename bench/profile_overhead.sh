#!/usr/bin/env bash
# What --profile adds to a run: bench/cpu_loop.mix (about 112 million
# instructions, no input or output) through vortik-run without and with
# --profile, interleaved run by run, and the medians of the whole-process
# times and their ratio. The profile is built after the run, so the figure
# is the cost of building and writing it against the run itself.
#
# Usage: bench/profile_overhead.sh [BUILD_DIR [REPETITIONS [FORMAT]]]
#   BUILD_DIR defaults to build/, REPETITIONS to 9, FORMAT (text, csv or
#   json) to text.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build}
reps=${2:-9}
format=${3:-text}
runner=$build/tools/vortik-run
program=$here/cpu_loop.mix

if [ ! -x "$runner" ]; then
    echo "no $runner: build it first (cmake --build $build --target vortik-run)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure COMMAND...: runs COMMAND and prints "wall cpu" in seconds.
measure() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" >"$work/out" 2>"$work/err"; } 2>"$work/time"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$work/plain" >"$work/profile"
for i in $(seq "$reps"); do
    # Alternate which goes first, so neither always runs on a warmer machine.
    if [ $((i % 2)) -eq 1 ]; then
        measure "$runner" "$program" >>"$work/plain"
        measure "$runner" --profile "$work/profile.out" --profile-format "$format" "$program" >>"$work/profile"
    else
        measure "$runner" --profile "$work/profile.out" --profile-format "$format" "$program" >>"$work/profile"
        measure "$runner" "$program" >>"$work/plain"
    fi
    [ -s "$work/profile.out" ] || { echo "no profile written" >&2; cat "$work/err" >&2; exit 1; }
    echo "run $i: plain $(tail -1 "$work/plain") s, --profile $(tail -1 "$work/profile") s (wall cpu)"
done

p_wall=$(cut -d' ' -f1 "$work/plain" | median)
p_cpu=$(cut -d' ' -f2 "$work/plain" | median)
f_wall=$(cut -d' ' -f1 "$work/profile" | median)
f_cpu=$(cut -d' ' -f2 "$work/profile" | median)
echo "medians of $reps runs ($format profile, $(wc -c <"$work/profile.out") bytes):"
echo "  vortik-run            wall ${p_wall} s  cpu ${p_cpu} s"
echo "  vortik-run --profile  wall ${f_wall} s  cpu ${f_cpu} s"
# Each pair ran back to back, so the median of the pairs' ratios is the
# figure least moved by other work on a shared machine.
pair_wall=$(paste -d' ' "$work/plain" "$work/profile" | awk '{ print $3 / $1 }' | median)
pair_cpu=$(paste -d' ' "$work/plain" "$work/profile" | awk '{ print $4 / $2 }' | median)
awk -v pw="$p_wall" -v fw="$f_wall" -v pc="$p_cpu" -v fc="$f_cpu" -v rw="$pair_wall" -v rc="$pair_cpu" 'BEGIN {
    printf "  --profile adds %+.1f%% (wall), %+.1f%% (cpu) by the medians;\n", 100 * (fw / pw - 1), 100 * (fc / pc - 1)
    printf "  the median pair adds %+.1f%% (wall), %+.1f%% (cpu); target under 5%%\n", 100 * (rw - 1), 100 * (rc - 1)
}'
