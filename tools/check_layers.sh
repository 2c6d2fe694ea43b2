#!/usr/bin/env bash
# The floors of the source tree: a file under src/platform includes only
# platform/ headers, one under src/core only core/ and platform/ ones, no area
# but app includes app/, and src/defs and src/world include nothing from ui,
# screens, keepstead, audio, adventure or app. Every include that breaks a rule
# is printed as "file:line: includes <header>: <rule>", and the check exits 1;
# it exits 0 when there is none. System headers (<...> outside the areas) are
# free.
#
# Includes that break a rule and are known, each waiting for its service to
# move to the floor that owns it, are listed in tools/layer_exceptions.txt
# beside the tree (one "<file> <header>" a line, both from src/; '#' starts a
# comment). A listed include passes; a listed include that is no longer there
# fails the check, so that the list only shrinks.
#
# Usage: tools/check_layers.sh [SRC_DIR]    (default: src/ beside tools/)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
src=${src%/}
if [ ! -d "$src" ]; then
  echo "check_layers: no source folder $src" >&2
  exit 2
fi
areas=$(cd "$src" && find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||' | tr '\n' ' ')
exceptions="$src/../tools/layer_exceptions.txt"
[ -f "$exceptions" ] || exceptions=/dev/null

grep -rnE --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp' --include='*.def' \
     '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src" |
awk -v src="$src" -v areas="$areas app" -v exceptions="$exceptions" '
  BEGIN {
    n = split(areas, list, " "); for (i = 1; i <= n; ++i) is_area[list[i]] = 1
    # The floors above the definitions and the world.
    split("ui screens keepstead audio adventure app", list, " ")
    for (i in list) above_world[list[i]] = is_area[list[i]] = 1
    while ((getline entry < exceptions) > 0) {
      sub(/#.*/, "", entry)
      if (split(entry, fields, " ") < 2) continue
      key = fields[1] " " normal(fields[2])
      excepted[key] = 1; excepted_order[++excepted_count] = key
    }
  }
  # "a/b/../c/./d" -> "a/c/d"
  function normal(path,    parts, count, out, k, i) {
    count = split(path, parts, "/"); k = 0
    for (i = 1; i <= count; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (k > 0) --k; continue }
      out[++k] = parts[i]
    }
    path = ""
    for (i = 1; i <= k; ++i) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  {
    # grep gives "file:line:text"; file names hold no colon here.
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    quoted = text ~ /include[[:space:]]*"/
    header = text; sub(/^[^<"]*[<"]/, "", header); sub(/[>"].*$/, "", header)
    relative = substr(file, length(src) + 2)           # area/.../name.cpp
    area = relative; sub(/\/.*/, "", area)
    folder = relative; sub(/\/[^\/]*$/, "", folder)
    # A quoted include is looked up beside the file first, then from src/.
    if (quoted && (header ~ /^\.\.?\// || header !~ /\//)) target = normal(folder "/" header)
    else target = normal(header)
    target_area = target; sub(/\/.*/, "", target_area)
    if (!(target_area in is_area)) {
      if (!quoted) next                                  # a system header
      target_area = "?"                                  # quoted, but in no area
    }
    rule = ""
    if (area == "platform" && target_area != "platform")
      rule = "platform may include only platform"
    else if (area == "core" && target_area != "core" && target_area != "platform")
      rule = "core may include only core and platform"
    else if (area != "app" && target_area == "app")
      rule = "no area includes app"
    else if ((area == "defs" || area == "world") && target_area in above_world)
      rule = "defs and world include nothing from ui, screens, keepstead, audio, adventure or app"
    if (rule != "" && (relative " " target) in excepted) { seen[relative " " target] = 1; rule = "" }
    if (rule != "") { printf "%s:%s: includes %s: %s\n", file, line, header, rule; ++broken }
  }
  END {
    for (i = 1; i <= excepted_count; ++i) {
      if (excepted_order[i] in seen) continue
      printf "%s: \"%s\" is no longer included: take it off the list\n", exceptions, excepted_order[i]
      ++stale
    }
    if (broken) printf "layering check: %d include(s) break the floors\n", broken
    if (broken || stale) exit 1
  }'
