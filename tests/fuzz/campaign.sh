#!/usr/bin/env bash
# A longer search than the test run's for texts that the parsers get wrong: random seeds, for the
# given number of minutes (30 by default). What it learns is kept between campaigns in
# build-sanitize/tests/fuzz-campaign, and a text that fails is written there as crash-...: copy it
# into tests/fuzz/corpus, where every test run tries it from then on, and mend the fault.
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=${1:-30}

scripts/setup.sh test
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DTINTOR_REQUIRE_ALL_TESTS=ON -DTINTOR_SANITIZE=ON
cmake --build build-sanitize --target fuzz_conversion
found=build-sanitize/tests/fuzz-campaign
mkdir -p "$found"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec build-sanitize/tests/fuzz_conversion -max_total_time=$((minutes * 60)) -timeout=1 \
    -rss_limit_mb=1024 -max_len=256 -dict=tests/fuzz/css.dict -print_final_stats=1 \
    -artifact_prefix="$found/" "$found" tests/fuzz/corpus
