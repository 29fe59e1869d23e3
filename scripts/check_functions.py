#!/usr/bin/env python3
"""Fails when a function of the program's sources is over 100 lines, or a
source file over 450 (a file that long holds more than one concern).

A function is a definition whose body opens with a '{' that ends its line
(its head on that line or on the lines before it): its lines are counted
from that line to the one that closes it, braces in strings, characters and
comments left out. The tests, the benchmarks and
the fuzzers are not the program's sources.
Usage: scripts/check_functions.py [SOURCE_DIR]
"""
import re
import subprocess
import sys

LIMIT = 100
FILE_LIMIT = 450
NOT_A_FUNCTION = re.compile(
    r'^\s*(if|for|while|switch|else|do|try|catch|namespace|struct|class|enum|union|return|case|'
    r'default|extern)\b|=\s*\{$|^\s*[\[{]|^\s*//|^\s*#')


def code_of(line):
    """The line without its strings, characters and comment."""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(\\.|[^'\\])'", "''", line)
    return line.split('//')[0]


def long_functions(path):
    lines = [code_of(l) for l in open(path, encoding='utf-8', errors='replace').read().split('\n')]
    found = []
    k = 0
    while k < len(lines):
        line = lines[k]
        # A head that spans lines starts where its first line does.
        first = k
        while first > 0 and first > k - 5 and lines[first].startswith('     ') and \
                not lines[first - 1].rstrip().endswith((';', '{', '}')) and lines[first - 1].strip():
            first -= 1
        start = lines[first]
        head = ' '.join(lines[max(0, k - 3):k + 1])
        if line.rstrip().endswith('{') and ')' in head and not NOT_A_FUNCTION.search(start) \
                and len(start) - len(start.lstrip()) <= 4:
            depth = 0
            end = k
            while end < len(lines):
                depth += lines[end].count('{') - lines[end].count('}')
                if depth <= 0:
                    break
                end += 1
            if end - k > LIMIT:
                found.append((first + 1, end - k, start.strip()[:60]))
            if start[0] != ' ':
                k = end
        k += 1
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    files = subprocess.run(['git', '-C', root, 'ls-files', '*.cpp', '*.h'], capture_output=True,
                           text=True, check=True).stdout.split()
    status = 0
    for name in files:
        if name.startswith(('tests/', 'bench/', 'fuzz/')):
            continue
        lines = open(f'{root}/{name}', encoding='utf-8', errors='replace').read().count('\n')
        if lines > FILE_LIMIT:
            print(f'{name}: a file of {lines} lines (at most {FILE_LIMIT})', file=sys.stderr)
            status = 1
        for line, length, text in long_functions(f'{root}/{name}'):
            print(f'{name}:{line}: a function of {length} lines (at most {LIMIT}): {text}',
                  file=sys.stderr)
            status = 1
    return status


if __name__ == '__main__':
    sys.exit(main())
