#!/bin/bash
# Configures and builds everything into build/ (or the folder given) with Ninja.
# NOVAL_JOBS sets the parallel jobs (default: every core); NOVAL_CMAKE_ARGS adds options to
# the configure (as "-DNOVAL_PCH=OFF").
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
# A folder configured earlier for another generator is configured afresh.
if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${NOVAL_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "${NOVAL_JOBS:-$(nproc)}"
