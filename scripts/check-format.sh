#!/usr/bin/env bash
# Checks every C++ file of the project against .clang-format and lists the ones
# that are off (exit status 1 when there are any). With --fix it reformats them.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (Debian package clang-format)" >&2
  exit 2
fi
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
off=()
for f in "${files[@]}"; do
  if [ "$fix" = 1 ]; then
    "$CLANG_FORMAT" -i --style=file "$f"
  elif ! "$CLANG_FORMAT" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    off+=("$f")
  fi
done
if [ "$fix" = 1 ]; then
  echo "check-format: reformatted ${#files[@]} files"
  exit 0
fi
if [ ${#off[@]} -gt 0 ]; then
  printf '%s\n' "${off[@]}"
  echo "check-format: ${#off[@]} of ${#files[@]} C++ files are off .clang-format (scripts/check-format.sh --fix)" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} C++ files follow .clang-format"
