#!/bin/bash
# Measures the three figures of the build loop in a fresh build folder, configured and built
# the way scripts/build.sh does it:
#   1. a clean build: CPU seconds (user + sys of every process), with ccache off;
#   2. a build with nothing changed: wall seconds;
#   3. a build after one changed source (touched): wall seconds.
# Usage: scripts/build-figures.sh [build folder] [changed source] [repeats]
# Defaults: build-figures, src/data/cursor.cpp, 3. The folder is removed first.
# NOVAL_JOBS sets the parallel jobs (default: every core), as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-figures}
changed=${2:-src/data/cursor.cpp}
repeats=${3:-3}
[[ -f $changed ]] || { echo "No such source: $changed" >&2; exit 1; }
export CCACHE_DISABLE=1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs "$@" with its output in the log; sets wall, user and sys (seconds). A failing step
# stops the script with the end of its output.
measure() {
    local TIMEFORMAT='%R %U %S' t
    t=$( { time "$@" >>"$log" 2>&1; } 2>&1 ) || { tail -40 "$log" >&2; exit 1; }
    read -r wall user sys <<<"$t"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

rm -rf "$dir"
measure bash scripts/build.sh "$dir"
clean_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", u + s }')
clean_user=$user clean_sys=$sys clean_wall=$wall

nothing=() one=()
for ((i = 0; i < repeats; i++)); do
    measure cmake --build "$dir" -j "${NOVAL_JOBS:-$(nproc)}"
    nothing+=("$wall")
    touch "$changed"
    measure cmake --build "$dir" -j "${NOVAL_JOBS:-$(nproc)}"
    one+=("$wall")
done

echo "Clean build (ccache off):  ${clean_cpu} CPU s (user ${clean_user} s + sys ${clean_sys} s), ${clean_wall} s wall"
echo "Nothing changed:           $(median "${nothing[@]}") s wall (runs: ${nothing[*]})"
echo "One changed source:        $(median "${one[@]}") s wall (runs: ${one[*]}; touched $changed)"
