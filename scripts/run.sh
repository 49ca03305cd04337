#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the stand-in host with the
# plug-in installed and the sample layout open, then opens Lumora's window.
# Extra arguments are passed to the host (for example --grab shot.png --quit).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# Only the programs it runs; ./scripts/test.sh builds the tests.
LUMORA_BUILD_TARGET=lumora_programs "$root/scripts/build.sh"
stage="${LUMORA_BUILD_DIR:-$root/build}/stage"
exec "$stage/xthost" --project "$stage/examples/Sample Project/Sample Project.json" \
  --invoke "Norvel Lumora…" "$@"
