#!/usr/bin/env bash
# The base map generator still draws the committed map/base_map.png, byte for
# byte: the picture that the program carries is the one the tool makes.
set -euo pipefail
source_dir=$1
node=$2
tool=$source_dir/tools/basemap
if [ ! -d "$tool/node_modules" ]; then
  echo "tools/basemap has no node_modules: run scripts/setup (npm ci there)" >&2
  exit 1
fi
drawn=$(mktemp --suffix=.png)
trap 'rm -f "$drawn"' EXIT
(cd "$tool" && "$node" make_base_map.mjs "$drawn")
cmp "$drawn" "$source_dir/map/base_map.png"
