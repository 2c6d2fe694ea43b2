#!/usr/bin/env bash
# Runs the layering check on a tree that breaks the floors. Passes when the
# check fails with status 1 and names every "file:line: includes header"
# given after the tree, and nothing else.
# Usage: expect_layer_violations.sh CHECK TREE EXPECTED...
set -uo pipefail
check=$1 tree=$2
shift 2
out=$("$check" "$tree")
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 1 ]; then
  echo "expected the check to fail with status 1, it ended with $status"
  exit 1
fi
for expected in "$@"; do
  if ! grep -qF -- "$tree/$expected" <<<"$out"; then
    echo "the check did not name: $expected"
    exit 1
  fi
done
named=$(grep -c ': includes ' <<<"$out")
if [ "$named" -ne $# ]; then
  echo "the check named $named includes, expected $#"
  exit 1
fi
