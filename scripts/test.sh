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
skipped=()
# Runs one stage; its line in the closing table gives its wall time, the
# load average as it ended (the machine may be shared) and whether it failed.
stage() {
  local name="$1" began status=0
  shift
  echo "== $name"
  began=$(date +%s)
  "$@" || status=$?
  local took=$(($(date +%s) - began))
  stages+=("$(printf '%-22s %5d s   load %-5s%s' "$name" "$took" "$(cut -d' ' -f1 /proc/loadavg)" \
    "$([ "$status" -eq 0 ] || echo "   FAILED (exit $status)")")")
  echo "== $name: $took s"
  return "$status"
}
# The tests a ctest run skipped, with GoogleTest's reason (the line after
# "Skipped"); a test that cannot run for want of a tool fails instead under
# CI=true, so what is left are skips no machine mends (running as root).
note_skips() {
  local log="$1/Testing/Temporary/LastTest.log" line
  [ -f "$log" ] || return 0
  while IFS= read -r line; do skipped+=("$(basename "$1"): $line"); done < <(awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; skip = 0 }
    /: Skipped$/ { getline; reason = $0 }
    /^\[  SKIPPED \] / { skip = 1 }
    /^<end of output>$/ { if (skip) print name " (" reason ")"; skip = 0 }
' "$log")
}
# ctest over a build folder; its skips go to the closing summary.
run_tests() {
  local build="$1" status=0
  ctest --test-dir "$build" --output-on-failure -j"$jobs" || status=$?
  note_skips "$build"
  return "$status"
}
report() {
  local status=$?
  if [ ${#stages[@]} -gt 0 ]; then
    echo "== stage times"
    printf '   %s\n' "${stages[@]}"
  fi
  if [ ${#skipped[@]} -gt 0 ]; then
    echo "== skipped tests"
    printf '   %s\n' "${skipped[@]}"
  fi
  exit "$status"
}
trap report EXIT

stage setup "$root/scripts/setup.sh"
stage format "$root/scripts/check-format.sh"
stage build "$root/scripts/build.sh"
stage tests run_tests "${LUMORA_BUILD_DIR:-$root/build}"

if [ "${CI:-}" = "true" ] || [ "${LUMORA_FULL_TESTS:-}" = "1" ]; then
  # One clang build serves the sanitizer tests and the fuzz targets: the
  # libraries carry libFuzzer's coverage instrumentation besides ASan and UBSan.
  sanitized="$root/build-asan"
  stage "sanitizer build" env LUMORA_BUILD_DIR="$sanitized" "$root/scripts/build.sh" \
    -DLUMORA_SANITIZE=ON -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 stage "sanitizer tests" run_tests "$sanitized"
  stage "fuzz (20 s each)" "$root/scripts/fuzz.sh" "$sanitized"
fi

if [ "${CI:-}" = "true" ]; then
  # Last, so a fault of the build itself shows above first. Inside the root the
  # test command runs without CI=true: the sanitizers and fuzzing ran above.
  stage "fresh-machine check" bash "$root/scripts/fresh-machine-check.sh"
fi
