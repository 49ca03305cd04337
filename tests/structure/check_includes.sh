#!/usr/bin/env bash
# Fails when an include of the plug-in's code points the wrong way:
#   - up the layer order platform < core < ui < browser < tools < plugin;
#   - from one tool folder into another that is not one of the tools' shared
#     seams (the tools table, the batch, the relink and the search's records
#     and name matching, and the rename plan the batch state carries);
#   - into plugin/ (the root and the entry) from below: what lies below is
#     handed what it needs.
# Also fails when a folder holds more than 25 units flat.
set -euo pipefail
root="${1:?usage: check_includes.sh SOURCE_DIR}"
cd "$root"

layer_of() {
  case "$1" in
    platform/*) echo 0 ;;
    core/*) echo 1 ;;
    ui/*) echo 2 ;;
    browser/*) echo 3 ;;
    tools/*) echo 4 ;;
    plugin/*) echo 5 ;;
    *) echo -1 ;;
  esac
}

tool_folder_of() {
  local rest="${1#tools/}"
  case "$rest" in
    */*) echo "${rest%%/*}" ;;
    *) echo "" ;;
  esac
}

is_tool_seam() {
  case "$1" in
    tools/table/* | tools/batch/* | tools/relink/* | tools/search/* | tools/rename/RenamePlan.h) return 0 ;;
  esac
  [[ "$1" != tools/*/* ]]
}

failures=0
fail() {
  echo "check_includes: $1" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  from_layer="$(layer_of "$file")"
  from_tool="$(tool_folder_of "$file")"
  while IFS= read -r header; do
    to_layer="$(layer_of "$header")"
    [ "$to_layer" -ge 0 ] || continue
    if [ "$to_layer" -gt "$from_layer" ]; then
      fail "$file includes $header, a layer above it"
    fi
    if [[ "$file" == tools/* && "$header" == tools/*/* && -n "$from_tool" ]]; then
      to_tool="$(tool_folder_of "$header")"
      if [ "$to_tool" != "$from_tool" ] && ! is_tool_seam "$header"; then
        fail "$file includes $header, inside another tool's folder"
      fi
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find platform core ui browser tools plugin -name '*.cpp' -o -name '*.h' | sort)

while IFS= read -r dir; do
  units="$(find "$dir" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) -printf '%f\n' | sed 's/\.[^.]*$//' | sort -u | wc -l)"
  [ "$units" -le 25 ] || fail "$dir holds $units units flat (at most 25)"
done < <(find platform core ui browser tools plugin -type d)

[ "$failures" -eq 0 ] || exit 1
echo "check_includes: every include points down the layers"
