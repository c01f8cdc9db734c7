#!/usr/bin/env bash
# Runs the benchmark suite and writes docs/performance.md: our time per
# element (or per system, per call) beside the peer's, as ratios measured in
# the same run.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
"$root/scripts/install-deps.sh" bench python
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMEXTOOLBOX_BENCH=ON -DMEXTOOLBOX_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc 2>/dev/null || echo 2)"
out="$root/build-bench/results"
mkdir -p "$out"
rm -f "$out"/*.json
for b in build-bench/bin/bench_*; do
    name="$(basename "$b")"
    echo "running $name" >&2
    # Repetitions of the benchmarks of one program run in random order, so a
    # busy spell of the shared machine falls on ours and the peer alike.
    "$b" --benchmark_repetitions="${BENCH_REPETITIONS:-3}" --benchmark_report_aggregates_only=true \
         --benchmark_enable_random_interleaving=true \
         --benchmark_min_time="${BENCH_MIN_TIME:-0.2}" \
         --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
done
# The CDFs beside the Octave statistics package, when Octave is installed:
# the plug-ins are built for Octave and timed in one Octave session.
if command -v octave-cli >/dev/null 2>&1; then
    echo "running bench/octave_side_by_side.m" >&2
    "$root/scripts/build-octave.sh" >/dev/null
    octave-cli --no-init-file --quiet bench/octave_side_by_side.m "$root" "$out/octave_side_by_side.txt" >/dev/null 2>&1 ||
        echo "octave side-by-side run failed; its table is left out" >&2
fi
python3 tools/bench_report.py "$out" "$root/build-bench/bin/mexrun" "$root/bench/notes.md" > docs/performance.md
# The Python section: the package against SciPy, C++ and a LocalCluster.
if [ -d build-bench/python/mextoolbox ]; then
    echo "running python/bench/bench_python.py" >&2
    py=/usr/bin/python3; [ -x "$py" ] || py=python3
    { echo; PYTHONPATH="$root/build-bench/python" "$py" python/bench/bench_python.py; } >> docs/performance.md
fi
echo "wrote docs/performance.md" >&2
