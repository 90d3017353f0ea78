#!/usr/bin/env bash
# Checks a pile of 1,000 small MIX programs as a course would: half of them
# clean, some failing to assemble, some failing at run time, some endless
# under a limit of 1,000,000 instructions. Times one call of vortik-run with
# -j 2 over the whole pile against a shell loop of one call per program,
# interleaved, and prints the medians in programs per second and their ratio.
#
# Usage: bench/runner_pile.sh [BUILD_DIR [REPETITIONS [PROGRAMS]]]
#   BUILD_DIR defaults to build/, REPETITIONS to 5, PROGRAMS to 1000.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build}
reps=${2:-5}
count=${3:-1000}
runner=$build/tools/vortik-run

if [ ! -x "$runner" ]; then
    echo "no $runner: build it first (cmake --build $build --target vortik-run)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pile"

# Program i of the pile, by its share: 50 % clean (a table of squares up to
# a bound that varies), 30 % with assembly errors, 15 % with a run-time
# error, 5 % endless.
for i in $(seq "$count"); do
    name=$(printf '%s/pile/p%04d.mix' "$work" "$i")
    kind=$((i % 20))
    n=$((5 + i % 40))
    if [ $kind -lt 10 ]; then
        printf '* SQUARES OF 1 TO %d\n         ORIG 100\nSTART    ENT1 1\nLOOP     ST1  N\n         LDA  N\n         MUL  N\n         SLAX 5\n         CHAR\n         STX  LINE\n         OUT  LINE(18)\n         JBUS *(18)\n         INC1 1\n         CMP1 =%d=\n         JLE  LOOP\n         HLT\nN        CON  0\nLINE     ORIG *+24\n         END  START\n' "$n" "$n" >"$name"
    elif [ $kind -lt 16 ]; then
        printf '         ORIG 100\nSTART    LDA  X%d\n         ADD  =1234567890=\n         FOO  1\n         HLT\n         END  START\n' "$i" >"$name"
    elif [ $kind -lt 19 ]; then
        printf '         ORIG 100\nSTART    ENT1 %d\n2H       INC1 1\n         LDA  3990,1\n         JMP  2B\n         END  START\n' "$n" >"$name"
    else
        printf '         ORIG 100\nSTART    ENTA %d\n1H       INCA 1\n         JMP  1B\n         HLT\n         END  START\n' "$n" >"$name"
    fi
done

# measure COMMAND...: runs COMMAND and prints its wall-clock and CPU seconds.
measure() {
    local TIMEFORMAT='%R %U %S'
    { time "$@" >/dev/null 2>"$work/err"; } 2>"$work/time" || true
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

pile() { "$runner" -j 2 --max-instructions 1000000 --printer /dev/null --report "$work/report.json" "$work"/pile/*.mix; }
loop() {
    for f in "$work"/pile/*.mix; do
        "$runner" --max-instructions 1000000 --printer /dev/null "$f" || true
    done
}

: >"$work/pile.times" >"$work/loop.times"
for i in $(seq "$reps"); do
    measure pile >>"$work/pile.times"
    grep -q "^$count sources: " "$work/err" || { tail -3 "$work/err" >&2; exit 1; }
    measure loop >>"$work/loop.times"
    echo "run $i: one call -j 2 $(tail -1 "$work/pile.times") s, shell loop $(tail -1 "$work/loop.times") s (wall cpu)"
done
tail -1 "$work/err"

pile_s=$(cut -d' ' -f1 "$work/pile.times" | median)
loop_s=$(cut -d' ' -f1 "$work/loop.times" | median)
pile_cpu=$(cut -d' ' -f2 "$work/pile.times" | median)
loop_cpu=$(cut -d' ' -f2 "$work/loop.times" | median)
awk -v n="$count" -v p="$pile_s" -v l="$loop_s" -v pc="$pile_cpu" -v lc="$loop_cpu" 'BEGIN {
    printf "median wall: one call -j 2 %.3f s (%.0f programs/s), shell loop %.3f s (%.0f programs/s), %.1fx\n",
        p, n / p, l, n / l, l / p
    printf "median CPU:  one call -j 2 %.3f s, shell loop %.3f s\n", pc, lc }'
