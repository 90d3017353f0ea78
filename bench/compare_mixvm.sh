#!/usr/bin/env bash
# Runs one CPU-bound MIX program (bench/cpu_loop.mix, about 112 million
# instructions, no input or output) through vortik-run and through the MIX
# Development Kit's mixasm + mixvm, interleaved, and prints the median
# whole-process times and their ratio. mdk is installed with apt-get when
# mixvm or mixasm is missing. Both assemblers read the same source.
#
# Usage: bench/compare_mixvm.sh [BUILD_DIR [REPETITIONS]]
#   BUILD_DIR defaults to build/, REPETITIONS to 5.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build}
reps=${2:-5}
runner=$build/tools/vortik-run
program=$here/cpu_loop.mix

if [ ! -x "$runner" ]; then
    echo "no $runner: build it first (cmake --build $build --target vortik-run)" >&2
    exit 1
fi
if ! command -v mixvm >/dev/null || ! command -v mixasm >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y mdk >/dev/null || { $sudo apt-get update >/dev/null && $sudo apt-get install -y mdk >/dev/null; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# mixasm wants the extension .mixal and writes the loadable loop.mix beside it.
cp "$program" "$work/loop.mixal"
(cd "$work" && mixasm loop.mixal)

# measure OUT ERR COMMAND...: runs COMMAND and prints "wall cpu" in seconds.
measure() {
    local out=$1 err=$2
    shift 2
    local TIMEFORMAT='%R %U %S'
    { time "$@" >"$out" 2>"$err"; } 2>"$work/time"
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$work/vortik" >"$work/mixvm" >"$work/ips"
for i in $(seq "$reps"); do
    measure "$work/v.out" "$work/v.err" "$runner" --stats "$program" >>"$work/vortik"
    grep -q '^Instructions per second: ' "$work/v.err" || { cat "$work/v.err" >&2; exit 1; }
    sed -n 's/^Instructions per second: //p' "$work/v.err" >>"$work/ips"

    home=$(mktemp -d -p "$work")
    (cd "$work" && measure "$work/m.out" "$work/m.err" env HOME="$home" mixvm -r -t loop.mix) >>"$work/mixvm"
    grep -q 'done' "$work/m.out" || { cat "$work/m.out" "$work/m.err" >&2; exit 1; }
    echo "run $i: vortik-run $(tail -1 "$work/vortik") s, mixvm $(tail -1 "$work/mixvm") s (wall cpu)"
done

echo "vortik-run: $(grep '^Instructions: ' "$work/v.err" | cut -d' ' -f2) instructions, $(grep '^Cycles: ' "$work/v.err" | cut -d' ' -f2) cycles"
echo "mixvm:      $(grep -o 'Elapsed time: [0-9]*' "$work/m.out" | cut -d' ' -f3) cycles"
v_wall=$(cut -d' ' -f1 "$work/vortik" | median)
v_cpu=$(cut -d' ' -f2 "$work/vortik" | median)
m_wall=$(cut -d' ' -f1 "$work/mixvm" | median)
m_cpu=$(cut -d' ' -f2 "$work/mixvm" | median)
ips=$(median <"$work/ips")
echo "medians of $reps runs:"
echo "  vortik-run  wall ${v_wall} s  cpu ${v_cpu} s  (${ips} instructions/s by --stats)"
echo "  mixvm -r    wall ${m_wall} s  cpu ${m_cpu} s"
awk -v vw="$v_wall" -v mw="$m_wall" -v vc="$v_cpu" -v mc="$m_cpu" \
    'BEGIN { printf "  vortik-run is %.2fx as fast as mixvm (wall), %.2fx (cpu); target 1.5x\n", mw / vw, mc / vc }'
