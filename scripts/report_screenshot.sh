#!/usr/bin/env bash
# Makes the README's picture of the report: the program's page of the
# example graph, opened in headless Chromium and saved as a PNG.
# Usage: scripts/report_screenshot.sh COLONY OUT.png
set -euo pipefail
colony="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
out="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$root/examples/graphe.csv" "$dir/graphe.csv"
(cd "$dir" && "$colony" -n 300 -r 0.2 -s 3 --exact --no-draw --no-matrices \
    --html report.html > /dev/null)
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$dir/chrome" \
    --virtual-time-budget=10000 --window-size=1000,1180 --screenshot="$out" \
    "file://$dir/report.html" 2> /dev/null
echo "$out"
