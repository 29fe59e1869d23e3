#!/bin/sh
# One whole run of the real executable under valgrind, on the example graph,
# in a scratch directory with a stand-in viewer: no memory error, no leak.
# Usage: valgrind_run.sh COLONY GRAPH
set -u
exe="$1"
graph="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
printf '#!/bin/sh\nexit 0\n' > "$dir/bin/xdg-open"
chmod +x "$dir/bin/xdg-open"
cp "$graph" "$dir/graphe.csv"
cd "$dir" || exit 1
printf '300\n0.2\n' | PATH="$dir/bin:$PATH" valgrind -q --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    "$exe" > out.txt 2> err.txt
status=$?
cat err.txt
if [ "$status" -ne 0 ]; then
    echo "valgrind_run: exit status $status" >&2
    exit 1
fi
if ! grep -q '^number of ants lost : ' out.txt || [ ! -s test2.dot.png ]; then
    echo "valgrind_run: the run did not complete" >&2
    cat out.txt
    exit 1
fi
echo "valgrind_run: clean"
