#!/usr/bin/env bash
# Runs each fuzz target of a fuzzing build (LUMORA_FUZZ=ON) for 20 seconds,
# seeded with the sample project's files. Usage: scripts/fuzz.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/fuzz.sh BUILD_DIR}"
# The sample project's files seed the readers, so the fuzzer starts from real
# pictures and a real project instead of from nothing.
samples="$build/stage/examples/Sample Project"
[ -d "$samples" ] || { echo "fuzz: $build has no staged sample project; build it first" >&2; exit 1; }
targets=$(cd "$root/fuzz" && ls ./*_fuzz.cpp 2>/dev/null | sed 's|^\./||; s|\.cpp$||')
for t in $targets; do
  [ -x "$build/fuzz/$t" ] || { echo "fuzz: $build/fuzz/$t is not built" >&2; exit 1; }
  corpus="$(mktemp -d)"
  case "$t" in
    image_metadata_fuzz | eps_reader_fuzz) cp "$samples"/Links/* "$corpus"/ ;;
    project_loader_fuzz) cp "$samples"/*.json "$corpus"/ ;;
    settings_loader_fuzz)
      printf '%s' '{"format":"lumora-user-defaults","version":1,"values":{"Preferences":{"type":"dictionary",
"value":{"i":{"type":"integer","value":1},"r":{"type":"real","value":"nan"},"s":{"type":"string","value":"x"},
"d":{"type":"date","value":"2020-01-01T00:00:00.000Z"},"b":{"type":"data","value":"AA=="},
"a":{"type":"array","value":[{"type":"boolean","value":true}]}}}}}' >"$corpus/suite.json" ;;
    batch_journal_fuzz)
      printf '%s\n' '{"project":"/p/Batch.json"}' '{"batch":"move","destination":"/d"}' \
        '{"box":7,"old":"/a/x.png","new":"/d/x.png","device":"1","inode":"2","size":"3","modified":"4","copies":false}' \
        '{"box":8,"old":"/a/y.png","new":"","device":"1","inode":"5","size":"3","modified":"4","copies":true,"step":"swap"}' \
        '{"end":"stopped"}' >"$corpus/journal" ;;
  esac
  echo "-- $t"
  status=0
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/$t" -max_total_time=20 -rss_limit_mb=2048 "$corpus" >"$corpus.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$corpus.log" >&2
    echo "fuzz: $t failed (exit $status)" >&2
    exit "$status"
  fi
  # The last status line gives the coverage reached ("cov:" edges, "ft:"
  # features, "corp:" inputs kept).
  echo "coverage: $(grep -E '^#[0-9]+.* cov: [0-9]+' "$corpus.log" | tail -n 1 || echo 'no status line')"
  tail -n 1 "$corpus.log"
  rm -rf "$corpus" "$corpus.log"
done
