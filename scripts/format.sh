#!/usr/bin/env bash
# Checks that every C++ file of ours is formatted as .clang-format says; with --fix, formats them.
# Usage: scripts/format.sh [--fix]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

patterns=(src tests tools bench cmake/vst2sdk)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- "${patterns[@]}" | grep -E '\.(h|cpp)$')
else
    mapfile -t files < <(find "${patterns[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi

if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

report="$(mktemp)"
trap 'rm -f "$report"' EXIT

if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "Run scripts/format.sh --fix to format them." >&2
    exit 1
fi

echo "formatting: ${#files[@]} files as .clang-format says"
