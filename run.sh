#!/usr/bin/env bash
# Installs what is missing, builds a release build, generates the demo
# installation once and starts Lumora on it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

BUILD=build-release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF
cmake --build "$BUILD" -j "$(nproc)"

DEMO=${LUMORA_DEMO_DIR:-$PWD/demo-installation}
if [ -x "$BUILD/bin/lumora-demo-gen" ] && [ ! -f "$DEMO/.complete" ]; then
  "$BUILD/bin/lumora-demo-gen" "$DEMO" --programs "$BUILD/bin"
fi
exec "$BUILD/bin/Lumora" "PATH=$DEMO/Program" "$@"
