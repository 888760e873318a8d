#!/usr/bin/env bash
# Fails when a tracked file still holds a merge-conflict marker line
# ("<<<<<<< ", ">>>>>>> " or a line of exactly "======="), naming each
# file and line. Binary files are skipped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-conflict-markers: $root is not a git checkout" >&2
  exit 2
fi
found=$(git ls-files -z | xargs -0 -r grep -I -n -E '^(<<<<<<< |>>>>>>> |=======$)' -- || true)
if [ -n "$found" ]; then
  echo "Unresolved merge-conflict markers in tracked files:" >&2
  while IFS= read -r line; do
    file=${line%%:*}; rest=${line#*:}; num=${rest%%:*}
    echo "  $file line $num: ${rest#*:}" >&2
  done <<< "$found"
  exit 1
fi
echo "No merge-conflict markers in tracked files."
