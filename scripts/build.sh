#!/bin/bash
# Configures and builds everything into build/ (or the folder given).
# NOVAL_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "${NOVAL_JOBS:-$(nproc)}"
