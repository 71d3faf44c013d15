#!/usr/bin/env bash
# ./build.sh run   installs what is missing, builds Tintor in release mode and opens its window.
# ./build.sh test  installs what is missing, builds Tintor and runs every test, then builds and runs
#                  them all again under AddressSanitizer and UndefinedBehaviorSanitizer, with the
#                  parser of typed values fuzzed.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

scripts/setup.sh "$mode"

werror=OFF
[ -n "${CI:-}" ] && werror=ON
configure() {
    cmake -S . -G Ninja -DTINTOR_WARNINGS_AS_ERRORS="$werror" "$@"
}

if [ "$mode" = run ]; then
    # Only what the window needs: no tests, no benchmarks.
    configure -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build build
    exec build/src/Tintor
fi

# Every test runs here: a tool that one of them needs and that is missing stops the build.
configure -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTINTOR_REQUIRE_ALL_TESTS=ON
cmake --build build
# Tests of one process on the offscreen platform run two at a time, those of a desktop one at a time.
run_tests() {
    ctest --test-dir "$1" --output-on-failure -L unit -j2
    ctest --test-dir "$1" --output-on-failure -LE unit
}
run_tests build
CC=clang CXX=clang++ configure -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DTINTOR_REQUIRE_ALL_TESTS=ON -DTINTOR_SANITIZE=ON
cmake --build build-sanitize
run_tests build-sanitize
