#!/usr/bin/env bash
# Prints what the working tree holds beyond the build directory: changed,
# new and ignored files. make test compares it before and after the suite, so
# that a test writing into the source tree fails the run.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exit 0  # not a checkout: nothing to compare against
fi
git status --porcelain=v1 --ignored=matching --untracked-files=all |
    grep -v -e " ${build%/}/" -e ' \.cache/' || true
# Changes to tracked files that keep their status show in their contents.
git diff --no-ext-diff --binary | sha256sum
