#!/usr/bin/env bash
# ./build.sh run   installs what is missing, builds Tintor in release mode and opens its window.
# ./build.sh test  installs what is missing, builds Tintor and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh "${1:-run}"

build_dir=build
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTOR_WARNINGS_AS_ERRORS="$werror"
cmake --build "$build_dir"

case "${1:-run}" in
run)
    exec "$build_dir/src/Tintor"
    ;;
test)
    ctest --test-dir "$build_dir" --output-on-failure
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
