#!/usr/bin/env bash
# Makes the manual's picture of a study's page: examples/study.json run and
# merged by the program, its page opened in headless Chromium and saved as a PNG.
# Usage: scripts/study_screenshot.sh COLONY OUT.png
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
out="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r "$root/examples" "$dir/examples"
(cd "$dir" && "$colony" --study examples/study.json --output results.jsonl &&
    "$colony" --merge --html study.html results.jsonl)
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$dir/chrome" \
    --virtual-time-budget=10000 --window-size=1400,2000 --screenshot="$out" \
    "file://$dir/study.html" 2> /dev/null
echo "$out"
