#!/usr/bin/env bash
# Installs what is missing, builds a release build, generates the demo
# installation once and starts Lumora on it, with the demo's local services.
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
# The demo's loopback services (the metal day prices) run beside Lumora and
# end with it; a port already in use is left to whoever holds it.
SERVICE=
if [ -d "$DEMO/Services" ] && ! (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null; then
  python3 -m http.server 8765 --bind 127.0.0.1 --directory "$DEMO/Services" >/dev/null 2>&1 &
  SERVICE=$!
  trap '[ -n "$SERVICE" ] && kill "$SERVICE" 2>/dev/null' EXIT
  # Ready before Lumora asks for the day prices.
  for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/8765) 2>/dev/null && break; sleep 0.1; done
fi
"$BUILD/bin/Lumora" "PATH=$DEMO/Program" "$@"
