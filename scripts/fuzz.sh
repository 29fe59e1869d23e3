#!/usr/bin/env bash
# Runs each fuzz target for SECONDS on a copy of its seed corpus; new inputs
# that find new coverage are kept in build/fuzz/corpus/. Crashing inputs land
# in build/fuzz/ as crash-*; copy them into tests/corpus/ once fixed.
# Usage: scripts/fuzz.sh FUZZ_BIN_DIR SECONDS
set -euo pipefail
bin="$(cd "$1" && pwd)"
seconds="${2:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(dirname "$bin")"
for target in reader dialogue formats; do
    corpus="$work/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$root/tests/corpus/$target/"* "$corpus/" 2>/dev/null || true
    echo "== ${target}_fuzz for ${seconds}s"
    (cd "$work" && "$bin/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
        -timeout=10 -print_final_stats=1 -close_fd_mask=2 "$corpus")
done
