#!/usr/bin/env bash
# Installs what is missing, builds, and starts nuvolet on its default store (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/src/app/nuvolet "$@"
