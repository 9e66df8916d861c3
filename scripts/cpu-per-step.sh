#!/bin/bash
# Where the CPU time of a clean build goes: builds everything in a fresh folder (ccache off)
# with every compile and link run through a launcher that logs its user and sys seconds, then
# sums them by kind of step (libraries, tests, benchmarks, precompiled headers, moc, links).
# What no launcher sees (moc, the configure, Ninja itself) is the rest of the whole build's time.
# Usage: scripts/cpu-per-step.sh [build folder] [build type]   (defaults: build-cpu, RelWithDebInfo)
# NOVAL_JOBS sets the parallel jobs (default: every core); NOVAL_CMAKE_ARGS adds configure options.
set -euo pipefail
if [[ ${1:-} == --step ]]; then
    # The launcher: --step <log> <command...>
    shift
    log=$1
    shift
    out=-
    args=("$@")
    for ((i = 0; i < ${#args[@]}; i++)); do
        [[ ${args[i]} == -o ]] && out=${args[i + 1]}
    done
    times=$(mktemp)
    rc=0
    /usr/bin/time -f '%U %S' -o "$times" "$@" || rc=$?
    echo "$(tail -1 "$times") $out" >>"$log"
    rm -f "$times"
    exit "$rc"
fi
self=$(realpath "$0")
cd "$(dirname "$self")/.."
dir=${1:-build-cpu}
type=${2:-RelWithDebInfo}
export CCACHE_DISABLE=1
rm -rf "$dir"
mkdir -p "$dir"
log=$(realpath "$dir")/cpu-steps.log
launcher="$self;--step;$log"
TIMEFORMAT='%R %U %S'
whole=$( { time {
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher" \
        "-DCMAKE_CXX_LINKER_LAUNCHER=$launcher" ${NOVAL_CMAKE_ARGS:-} >/dev/null
    cmake --build "$dir" -j "${NOVAL_JOBS:-$(nproc)}" >"$dir/build.out"
}; } 2>&1)
read -r wall user sys <<<"$whole"
awk -v wall="$wall" -v user="$user" -v sys="$sys" '
    function kind(out) {
        if (out ~ /noval_pch|cmake_pch/) return "precompiled headers"
        if (out ~ /\.o$/ && out ~ /_autogen\//) return "moc output compiles"
        if (out !~ /\.o$/) return "links"
        if (out ~ /^bench\//) return "benchmarks"
        if (out ~ /^tests\//) return "tests"
        return "libraries"
    }
    { k = kind($3); u[k] += $1; s[k] += $2; n[k]++; tu += $1; ts += $2 }
    END {
        printf "%-22s %6s %8s %8s %8s\n", "step", "count", "user", "sys", "cpu"
        for (k in u) printf "%-22s %6d %8.0f %8.0f %8.0f\n", k, n[k], u[k], s[k], u[k] + s[k]
        printf "%-22s %6s %8.0f %8.0f %8.0f\n", "rest (moc, cmake)", "", user - tu, sys - ts, user + sys - tu - ts
        printf "%-22s %6s %8.0f %8.0f %8.0f   (%s s wall)\n", "whole build", "", user, sys, user + sys, wall
    }' "$log"
