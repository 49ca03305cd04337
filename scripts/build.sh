#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info). Extra
# arguments go to the CMake configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
# The compiler cache keys on paths relative to the checkout, so clones in other
# folders (and the fresh-machine root) hit what one build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"${LUMORA_JOBS:-$(nproc)}"
