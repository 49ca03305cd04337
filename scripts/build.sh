#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info). Extra
# arguments go to the CMake configure step; LUMORA_BUILD_TARGET names the one
# target to build (default: everything).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMORA_BUILD_DIR:-$root/build}"
# The compiler cache keys on paths relative to the checkout, so clones in other
# folders (and the fresh-machine root) hit what one build compiled. It checks
# the compiler by content (the fresh-machine root installs the same compiler at
# another time), takes the headers from the compiler's dependency file instead
# of running the preprocessor on a miss; its sloppiness lets it cache the
# compiles that use precompiled headers and ignores the locale (which changes
# only the language of the compiler's messages, and differs between a login,
# CI and the fresh-machine root).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1 CCACHE_COMPILERCHECK=content CCACHE_DEPEND=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime,locale}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"${LUMORA_JOBS:-$(nproc)}" ${LUMORA_BUILD_TARGET:+--target "$LUMORA_BUILD_TARGET"}
