#!/usr/bin/env bash
# Checks every tracked .cpp/.h file against the committed .clang-format and lists the files that
# need `clang-format -i`. Exits non-zero when there is one, or when clang-format itself fails.
set -euo pipefail
cd "$(dirname "$0")/.."

report=$(mktemp)
trap 'rm -f "$report"' EXIT

status=0
git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 25 -P "$(nproc)" clang-format --style=file --dry-run --Werror 2>"$report" ||
  status=$?

mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  "$report" | sort -u)

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "These files need clang-format -i:"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$report"
  echo "clang-format failed."
  exit 1
fi
echo "Every tracked .cpp/.h file is formatted."
