#!/usr/bin/env bash
# Configures and builds Tavlo into ./build (installing the Debian packages first).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
WERROR=${TAVLO_WERROR:-ON}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLO_WERROR="$WERROR" >/dev/null
cmake --build build -j "$(nproc)"
