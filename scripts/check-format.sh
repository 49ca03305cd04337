#!/usr/bin/env bash
# Fails when a C++ file of the repository does not match .clang-format.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatter" ]; then
  echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run --Werror >"$log" 2>&1; then
  echo "check-format: these files do not match .clang-format (run: clang-format -i FILE):" >&2
  grep -o '^[^:]*\.\(cpp\|h\)' "$log" | sort -u >&2
  exit 1
fi
echo "check-format: every C++ file matches .clang-format"
