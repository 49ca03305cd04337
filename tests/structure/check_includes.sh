#!/usr/bin/env bash
# Fails when an include of the plug-in's code points the wrong way:
#   - up the layer order platform < core < ui < browser < tools < plugin;
#   - from one tool folder into another that is not one of the tools' shared
#     seams (the tools table, the batch, the relink and the search's records
#     and name matching, and the rename plan the batch state carries);
#   - into plugin/ (the root and the entry) from below: what lies below is
#     handed what it needs.
# Also fails when a folder holds more than 25 units flat.
# One awk pass over all the files: a process per include took most of a
# minute on a busy machine.
set -euo pipefail
root="${1:?usage: check_includes.sh SOURCE_DIR}"
cd "$root"

folders=(platform core ui browser tools plugin)
status=0
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 awk '
  function layer(path) {
    if (path ~ /^platform\//) return 0
    if (path ~ /^core\//) return 1
    if (path ~ /^ui\//) return 2
    if (path ~ /^browser\//) return 3
    if (path ~ /^tools\//) return 4
    if (path ~ /^plugin\//) return 5
    return -1
  }
  # The folder under tools/ ("rename" of tools/rename/RenamePlan.h); none for
  # a file directly in tools/.
  function tool_folder(path, rest) {
    rest = path
    sub(/^tools\//, "", rest)
    return index(rest, "/") ? substr(rest, 1, index(rest, "/") - 1) : ""
  }
  function is_tool_seam(path) {
    if (path ~ /^tools\/(tool|table|batch|relink|search|match|look)\// || path == "tools/rename/RenamePlan.h" || path == "tools/link/LinkRowStatus.h") return 1
    return path !~ /^tools\/.*\//
  }
  function fail(message) {
    print "check_includes: " message > "/dev/stderr"
    failures++
  }
  /^#include "[^"]*"/ {
    header = $0
    sub(/^#include "/, "", header)
    sub(/".*/, "", header)
    to_layer = layer(header)
    if (to_layer < 0) next
    if (to_layer > layer(FILENAME)) fail(FILENAME " includes " header ", a layer above it")
    from_tool = tool_folder(FILENAME)
    if (FILENAME ~ /^tools\// && header ~ /^tools\/.*\// && from_tool != "" &&
        tool_folder(header) != from_tool && !is_tool_seam(header))
      fail(FILENAME " includes " header ", inside another tool'"'"'s folder")
  }
  END { exit failures > 0 }
' || status=1

# Units: a folder's sources and headers by name without the extension.
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -printf '%h\t%f\n' | awk -F '\t' '
  { unit = $2; sub(/\.[^.]*$/, "", unit); if (!seen[$1 SUBSEP unit]++) units[$1]++ }
  END {
    for (dir in units)
      if (units[dir] > 25) { print "check_includes: " dir " holds " units[dir] " units flat (at most 25)" > "/dev/stderr"; bad = 1 }
    exit bad
  }
' || status=1

[ "$status" -eq 0 ] || exit 1
echo "check_includes: every include points down the layers"
