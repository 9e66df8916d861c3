#!/bin/bash
# Installs what is missing, builds and runs every test.
# NOVAL_JOBS sets the parallel jobs of the build and of the tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "${NOVAL_JOBS:-$(nproc)}"
