#!/usr/bin/env bash
# Installs the system packages a target needs, or names them when not root.
# Usage: scripts/deps.sh GROUP...   (groups: build page test run bench fuzz deb)
set -euo pipefail

missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

for group in "$@"; do
    case "$group" in
    build)
        need_cmd g++ g++
        need_cmd cmake cmake
        need_cmd make make
        need_file /usr/include/CLI/CLI.hpp libcli11-dev
        need_file /usr/include/nlohmann/json.hpp nlohmann-json3-dev
        need_file /usr/include/boost/graph/dijkstra_shortest_paths.hpp libboost-graph-dev
        need_file /usr/include/graphviz/cgraph.h libgraphviz-dev
        need_file /usr/include/pugixml.hpp libpugixml-dev
        need_cmd pkg-config pkg-config
        need_cmd help2man help2man
        ;;
    page)
        need_file /usr/share/javascript/chart.js/chart.min.js libjs-chart.js
        ;;
    test)
        need_file /usr/include/gtest/gtest.h libgtest-dev
        need_cmd dot graphviz
        need_cmd xdg-open xdg-utils
        need_cmd valgrind valgrind
        need_cmd chromium chromium
        need_cmd parallel parallel
        # The writers whose files the readers are checked against, in Debian's Python.
        need_file /usr/lib/python3/dist-packages/networkx/__init__.py python3-networkx
        need_file /usr/lib/python3/dist-packages/pandas/__init__.py python3-pandas
        # The Python module, built with pybind11 for Debian's python3 and tested by pytest.
        need_file /usr/include/pybind11/pybind11.h pybind11-dev
        need_file /usr/lib/python3/dist-packages/pybind11/__init__.py python3-pybind11
        need_file /usr/bin/python3-config python3-dev
        need_file /usr/lib/python3/dist-packages/pytest/__init__.py python3-pytest
        # irace, for the tuning test.
        need_file /usr/lib/R/site-library/irace/bin/irace r-cran-irace
        # The package's making and its check.
        need_cmd dpkg-shlibdeps dpkg-dev
        need_cmd lintian lintian
        ;;
    deb)
        need_cmd dpkg-shlibdeps dpkg-dev
        need_cmd lintian lintian
        ;;
    run)
        need_cmd dot graphviz
        need_cmd xdg-open xdg-utils
        ;;
    bench)
        need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
        ;;
    fuzz)
        need_cmd clang++ clang
        if command -v clang++ >/dev/null 2>&1; then
            rt="$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
            need_file "$rt" libclang-rt-dev
        fi
        ;;
    *)
        echo "deps.sh: unknown group '$group'" >&2
        exit 2
        ;;
    esac
done

[ ${#missing[@]} -eq 0 ] && exit 0
# shellcheck disable=SC2207
missing=($(printf '%s\n' "${missing[@]}" | sort -u))

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root, then run make again:" >&2
    echo "    sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
