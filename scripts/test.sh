#!/usr/bin/env bash
# Sets up a fresh machine, builds and runs every test; on CI also runs the
# tests once under AddressSanitizer and UBSan, the fuzz targets briefly, and
# the fresh-machine check (scripts/fresh-machine-check.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen
"$root/scripts/setup.sh"
"$root/scripts/check-format.sh"

"$root/scripts/build.sh"
ctest --test-dir "${LUMORA_BUILD_DIR:-$root/build}" --output-on-failure -j"${LUMORA_JOBS:-$(nproc)}"

if [ "${CI:-}" = "true" ] || [ "${LUMORA_FULL_TESTS:-}" = "1" ]; then
  echo "== tests under AddressSanitizer and UBSan"
  LUMORA_BUILD_DIR="$root/build-asan" "$root/scripts/build.sh" -DLUMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j"${LUMORA_JOBS:-$(nproc)}"

  echo "== fuzz targets (20 s each)"
  fuzz="$root/build-fuzz"
  cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  # The sample project's files seed the readers, so the fuzzer starts from
  # real pictures and a real project instead of from nothing.
  cmake --build "$fuzz" --target sample_project -j"$(nproc)"
  samples="$fuzz/stage/examples/Sample Project"
  targets=$(cd "$root/fuzz" && ls ./*_fuzz.cpp 2>/dev/null | sed 's|^\./||; s|\.cpp$||')
  for t in $targets; do
    cmake --build "$fuzz" --target "$t" -j"${LUMORA_JOBS:-$(nproc)}"
    corpus="$(mktemp -d)"
    case "$t" in
      image_metadata_fuzz | eps_reader_fuzz) cp "$samples"/Links/* "$corpus"/ ;;
      project_loader_fuzz) cp "$samples"/*.json "$corpus"/ ;;
      settings_loader_fuzz)
        printf '%s' '{"format":"lumora-user-defaults","version":1,"values":{"Preferences":{"type":"dictionary",
"value":{"i":{"type":"integer","value":1},"r":{"type":"real","value":"nan"},"s":{"type":"string","value":"x"},
"d":{"type":"date","value":"2020-01-01T00:00:00.000Z"},"b":{"type":"data","value":"AA=="},
"a":{"type":"array","value":[{"type":"boolean","value":true}]}}}}}' >"$corpus/suite.json" ;;
    esac
    # The last status line gives the coverage reached (cov: edges).
    ASAN_OPTIONS=detect_leaks=0 "$fuzz/fuzz/$t" -max_total_time=20 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 2
    rm -rf "$corpus"
  done
fi

if [ "${CI:-}" = "true" ]; then
  # Last, so a fault of the build itself shows above first. Inside the root the
  # test command runs without CI=true: the sanitizers and fuzzing ran above.
  echo "== the README's commands on a fresh minimal Debian 12"
  bash "$root/scripts/fresh-machine-check.sh"
fi
