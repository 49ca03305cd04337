#!/usr/bin/env bash
# Each rule of check_includes.sh catches its fault: a small tree that passes,
# then that tree with one bad include added, which must fail with the rule's
# message.
set -euo pipefail
check="$(dirname "$0")/check_includes.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

make_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cd "$scratch/tree"
  mkdir -p platform core/host ui browser plugin tools/tool tools/table tools/search tools/link
  echo '#pragma once' > platform/P.h
  echo '#include "core/host/H.h"' > core/C.h
  echo '#include "platform/P.h"' > core/host/H.h
  echo '#include "core/C.h"' > ui/U.h
  printf '#include "tools/tool/Seam.h"\n#include "tools/search/Search.h"\n' > tools/ToolsTab.h
  echo '#include "core/C.h"' > tools/tool/Seam.h
  echo '#include "tools/tool/Seam.h"' > tools/table/Table.h
  echo '#include "tools/table/Table.h"' > tools/search/Search.h
  echo '#include "tools/tool/Seam.h"' > tools/link/Link.h
  echo '#include "tools/ToolsTab.h"' > plugin/Entry.cpp
  cd - > /dev/null
}

make_tree
bash "$check" "$scratch/tree" > /dev/null

failed=0
# file | include added | what the check must say
while IFS='|' read -r file include expected; do
  make_tree
  echo "#include \"$include\"" >> "$scratch/tree/$file"
  if bash "$check" "$scratch/tree" > /dev/null 2> "$scratch/out"; then
    echo "not caught: $file including $include"; failed=1
  elif ! grep -qF "$expected" "$scratch/out"; then
    echo "$file including $include: expected \"$expected\", got:"; cat "$scratch/out"; failed=1
  fi
done <<'CASES'
core/C.h|ui/U.h|core/C.h includes ui/U.h, a layer above it
tools/search/Search.cpp|tools/link/Link.h|inside another tool's folder
tools/link/Link.cpp|tools/ToolsTab.h|tools/link/Link.cpp includes tools/ToolsTab.h, the tab
tools/table/Table.cpp|tools/search/Search.h|a shared seam includes no tool folder
tools/tool/Seam.cpp|tools/ToolsTab.h|tools/tool/Seam.cpp includes tools/ToolsTab.h, the tab
tools/tool/Seam.cpp|tools/table/Table.h|circle: tools/t
core/host/H.cpp|core/C.h|circle: core
ui/U.cpp|plugin/Entry.h|a layer above it
CASES
exit "$failed"
