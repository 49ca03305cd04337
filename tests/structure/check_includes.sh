#!/usr/bin/env bash
# Fails when an include of the plug-in's code points the wrong way:
#   - up the layer order platform < core < ui < browser < tools < plugin;
#   - from a tool folder (tools/search, tools/link, ...) into another tool
#     folder or into the tab (the files directly in tools/): a tool includes
#     its own files and the tools' shared seams only;
#   - from a seam (tools/tool, table, batch, relink, match, look) into a tool
#     folder or the tab;
#   - into plugin/ (the root and the entry) from below: what lies below is
#     handed what it needs.
# Also fails when folders include each other in a circle (a folder is the
# directory a file sits in, so core/ and core/host/ are two), and when a
# folder holds more than 25 units flat.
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
  function is_tool_seam(folder) {
    return folder ~ /^(tool|table|batch|relink|match|look)$/
  }
  function folder_of(path) {
    sub(/\/[^\/]*$/, "", path)
    return path
  }
  function fail(message) {
    print "check_includes: " message > "/dev/stderr"
    failures++
  }
  FNR == 1 { files[FILENAME] = 1 }
  /^#include "[^"]*"/ {
    header = $0
    sub(/^#include "/, "", header)
    sub(/".*/, "", header)
    to_layer = layer(header)
    if (to_layer < 0) next
    if (to_layer > layer(FILENAME)) fail(FILENAME " includes " header ", a layer above it")
    edges[folder_of(FILENAME) SUBSEP header] = 1
    if (FILENAME !~ /^tools\/.*\// || header !~ /^tools\//) next
    from_tool = tool_folder(FILENAME)
    to_tool = tool_folder(header)
    if (to_tool == from_tool) next
    if (to_tool == "")
      fail(FILENAME " includes " header ", the tab: a tool is handed what it reaches of it")
    else if (is_tool_seam(from_tool) && !is_tool_seam(to_tool))
      fail(FILENAME " includes " header ": a shared seam includes no tool folder")
    else if (!is_tool_seam(to_tool))
      fail(FILENAME " includes " header ", inside another tool'"'"'s folder")
  }
  # Depth-first walk over the folders; a folder met again while still on the
  # path closes a circle, which is named once from where the walk met it.
  function visit(folder,    i, count, next_folders, to, start, cycle) {
    state[folder] = 1
    trail[++depth] = folder
    count = split(out[folder], next_folders, " ")
    for (i = 1; i <= count; i++) {
      to = next_folders[i]
      if (state[to] == 1) {
        for (start = depth; trail[start] != to; start--) {}
        cycle = trail[start]
        for (start++; start <= depth; start++) cycle = cycle " -> " trail[start]
        fail("folders include each other in a circle: " cycle " -> " to)
      } else if (!state[to]) visit(to)
    }
    depth--
    state[folder] = 2
  }
  END {
    for (edge in edges) {
      split(edge, ends, SUBSEP)
      if (!(ends[2] in files)) continue
      to = folder_of(ends[2])
      if (to == ends[1] || seen_edge[ends[1] SUBSEP to]++) continue
      out[ends[1]] = out[ends[1]] " " to
      folders_seen[ends[1]] = 1
    }
    for (folder in folders_seen) if (!state[folder]) visit(folder)
    exit failures > 0
  }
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
