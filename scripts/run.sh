#!/usr/bin/env bash
# Installs what is missing, builds the two programs (not the tests and benchmarks), and starts nuvolet on its
# default store (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target nuvolet nuvolet-launcher
exec build/src/app/nuvolet "$@"
