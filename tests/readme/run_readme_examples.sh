#!/usr/bin/env bash
# Runs every driven example of the README (an indented block that ends with
# --quit or --menus) twice in a row, as a reader pastes it, with this build's
# programs in place of build/ and a private folder in place of /tmp/lumora-*
# (so parallel runs keep apart). Fails on the first example that fails.
# Usage: run_readme_examples.sh README BUILD_DIR
set -euo pipefail
readme="$1"
build="$2"
export QT_QPA_PLATFORM=offscreen
workdir="$(mktemp -d)"
trap 'rm -rf "$workdir"' EXIT

# Blocks: runs of lines indented by four spaces; a paragraph line ends one.
awk -v dir="$workdir" '
  /^    / { line = substr($0, 5); block = block line "\n"; next }
  { if (block != "") { n++; print block > (dir "/example" n ".sh"); close(dir "/example" n ".sh") } block = "" }
  END { if (block != "") { n++; print block > (dir "/example" n ".sh") } }
' "$readme"

ran=0
for example in "$workdir"/example*.sh; do
  grep -qE -- '--quit|--menus' "$example" || continue
  grep -qE '^(rm|build/)' "$example" || continue
  sed -i "s|build/stage|$build/stage|g; s|build/examples|$build/examples|g; s|/tmp/lumora-|$workdir/lumora-|g" "$example"
  for attempt in 1 2; do
    if ! (cd "$workdir" && timeout 120 bash -e "$example" >"$example.log" 2>&1); then
      echo "README example failed on paste $attempt:" >&2
      cat "$example" >&2
      echo "---- its output:" >&2
      tail -n 20 "$example.log" >&2
      exit 1
    fi
  done
  ran=$((ran + 1))
done
[ "$ran" -ge 4 ] || { echo "found only $ran driven examples in $readme" >&2; exit 1; }
echo "$ran README examples ran twice each"
