#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs every test; on CI also runs the
# tests once under AddressSanitizer and UBSan, the fuzz targets briefly, and
# the fresh-machine check (scripts/fresh-machine-check.sh). Each stage prints
# its wall time, and a table of them closes the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen
jobs="${LUMORA_JOBS:-$(nproc)}"

stages=()
stage() {
  local name="$1" began
  shift
  echo "== $name"
  began=$(date +%s)
  "$@"
  stages+=("$(printf '%-22s %5d s' "$name" $(($(date +%s) - began)))")
  echo "== $name: $(($(date +%s) - began)) s"
}
report() {
  local status=$?
  if [ ${#stages[@]} -gt 0 ]; then
    echo "== stage times"
    printf '   %s\n' "${stages[@]}"
  fi
  exit "$status"
}
trap report EXIT

stage setup "$root/scripts/setup.sh"
stage format "$root/scripts/check-format.sh"
stage build "$root/scripts/build.sh"
stage tests ctest --test-dir "${LUMORA_BUILD_DIR:-$root/build}" --output-on-failure -j"$jobs"

if [ "${CI:-}" = "true" ] || [ "${LUMORA_FULL_TESTS:-}" = "1" ]; then
  # One clang build serves the sanitizer tests and the fuzz targets: the
  # libraries carry libFuzzer's coverage instrumentation besides ASan and UBSan.
  sanitized="$root/build-asan"
  stage "sanitizer build" env LUMORA_BUILD_DIR="$sanitized" "$root/scripts/build.sh" \
    -DLUMORA_SANITIZE=ON -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  stage "sanitizer tests" env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitized" --output-on-failure -j"$jobs"
  stage "fuzz (20 s each)" "$root/scripts/fuzz.sh" "$sanitized"
fi

if [ "${CI:-}" = "true" ]; then
  # Last, so a fault of the build itself shows above first. Inside the root the
  # test command runs without CI=true: the sanitizers and fuzzing ran above.
  stage "fresh-machine check" bash "$root/scripts/fresh-machine-check.sh"
fi
