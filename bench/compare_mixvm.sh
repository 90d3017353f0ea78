#!/usr/bin/env bash
# Runs MIX programs through vortik-run and through the MIX Development Kit's
# mixasm + mixvm, interleaved (vortik-run, mixvm, vortik-run, ...), and prints
# for each the median whole-process times and their ratio. mdk is installed
# with apt-get when mixvm or mixasm is missing. Both assemblers read the same
# sources.
#
# The programs: bench/cpu_loop.mix (about 112 million instructions, no input
# or output) and, when the folder is there, arith.mix, mem.mix and io.mix of
# the shared workload programs (BENCH_PROGRAMS, default ../shared/bench-programs
# beside the project).
#
# Usage: bench/compare_mixvm.sh [BUILD_DIR [REPETITIONS [PROGRAM.mix ...]]]
#   BUILD_DIR defaults to build/, REPETITIONS to 5.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build}
reps=${2:-5}
shift $(($# < 2 ? $# : 2))
runner=$build/tools/vortik-run
shared=${BENCH_PROGRAMS:-$(dirname "$root")/shared/bench-programs}

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=("$here/cpu_loop.mix")
    for name in arith mem io; do
        [ -f "$shared/$name.mix" ] && programs+=("$shared/$name.mix")
    done
fi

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

for program in "${programs[@]}"; do
    name=$(basename "$program" .mix)
    dir="$work/$name"
    mkdir -p "$dir"
    # mixasm wants the extension .mixal and writes the loadable NAME.mix beside it.
    cp "$program" "$dir/$name.mixal"
    (cd "$dir" && mixasm "$name.mixal")
    printer="$dir/printer.txt"

    : >"$dir/vortik" >"$dir/mixvm" >"$dir/ips"
    echo "== $name"
    for i in $(seq "$reps"); do
        measure "$dir/v.out" "$dir/v.err" "$runner" --stats --printer "$printer" "$program" >>"$dir/vortik"
        grep -q '^Instructions per second: ' "$dir/v.err" || { cat "$dir/v.err" >&2; exit 1; }
        sed -n 's/^Instructions per second: //p' "$dir/v.err" >>"$dir/ips"

        home=$(mktemp -d -p "$work")
        (cd "$dir" && measure "$dir/m.out" "$dir/m.err" env HOME="$home" mixvm -r -t "$name.mix") >>"$dir/mixvm"
        grep -q 'done' "$dir/m.out" || { cat "$dir/m.out" "$dir/m.err" >&2; exit 1; }
        echo "run $i: vortik-run $(tail -1 "$dir/vortik") s, mixvm $(tail -1 "$dir/mixvm") s (wall cpu)"
    done

    echo "vortik-run: $(grep '^Instructions: ' "$dir/v.err" | cut -d' ' -f2) instructions, $(grep '^Cycles: ' "$dir/v.err" | cut -d' ' -f2) cycles"
    echo "mixvm:      $(grep -o 'Elapsed time: [0-9]*' "$dir/m.out" | cut -d' ' -f3) cycles"
    v_wall=$(cut -d' ' -f1 "$dir/vortik" | median)
    v_cpu=$(cut -d' ' -f2 "$dir/vortik" | median)
    m_wall=$(cut -d' ' -f1 "$dir/mixvm" | median)
    m_cpu=$(cut -d' ' -f2 "$dir/mixvm" | median)
    ips=$(median <"$dir/ips")
    echo "medians of $reps runs:"
    echo "  vortik-run  wall ${v_wall} s  cpu ${v_cpu} s  (${ips} instructions/s by --stats)"
    echo "  mixvm -r    wall ${m_wall} s  cpu ${m_cpu} s"
    awk -v vw="$v_wall" -v mw="$m_wall" -v vc="$v_cpu" -v mc="$m_cpu" \
        'BEGIN { printf "  vortik-run is %.2fx as fast as mixvm (wall), %.2fx (cpu)\n", mw / vw, mc / vc }'
done
