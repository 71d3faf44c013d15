#!/usr/bin/env bash
# Builds Tintor in release mode and prints its benchmark figures: the cost of one color change
# beside Qt's color dialog (time, and instructions under callgrind), the time to find the nearest
# passing color, the cost of undo and redo and the memory of 1,000 steps, the time to read pasted
# texts, the cost of a pointer move while picking from the screen, then start-up time and
# idle memory beside bare Qt windows. Figures and ratios only; nothing here passes or fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTOR_BENCHMARKS=ON >/dev/null
cmake --build build

echo
QT_QPA_PLATFORM=offscreen build/bench/bench_change 2>/dev/null

echo
echo "Instructions per color change with repaint, under callgrind (steady whatever the load):"
declare -A instructions
for which in tintor peer; do
    out=$(mktemp)
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
        --callgrind-out-file="$out" build/bench/bench_change --callgrind "$which" >/dev/null 2>&1
    total=$(awk '/^totals:/ {print $2}' "$out")
    rm -f "$out"
    instructions[$which]=$((total / 510))
done
printf '  %-34s %9d\n' "Tintor" "${instructions[tintor]}" "QColorDialog" "${instructions[peer]}"
awk -v a="${instructions[tintor]}" -v b="${instructions[peer]}" \
    'BEGIN { printf "Ratio Tintor / QColorDialog, instructions: %.2f (goal: at most 0.50)\n", a / b }'

echo
build/bench/bench_nearest

echo
build/bench/bench_history 2>/dev/null

echo
build/bench/bench_paste

echo
QT_QPA_PLATFORM=offscreen build/bench/bench_textcolors 2>/dev/null

echo
for scale in 1 2; do
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/bench_pick 2>/dev/null
done

echo
/usr/bin/python3 bench/startup.py build/src/Tintor build/bench/bare_window 15
