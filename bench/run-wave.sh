#!/usr/bin/env bash
# Builds and runs the wave-rate benchmark, then prints one row per wave worker: the samples per
# second it delivered over a minute against the simulated controller, the rate of the grid on
# which the waveform page places them (10/s for kinds 1, 2 and 4, 25/s for kind 3 in real time)
# and how far the measured rate is off that grid (the time axis runs fast by as much).
# WAVE_BENCH_SECONDS shortens or lengthens each run (default 60); BUILD_DIR selects the build
# folder (default: build).
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
bench_build RelWithDebInfo wave_rate_bench
bench_json_file
"$build/bin/wave_rate_bench" --benchmark_format=json >"$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(f"{'worker':<28} {'samples/s':>10} {'grid/s':>7} {'off grid':>9} {'samples':>8} {'seconds':>8} {'link lost':>9}")
for r in runs:
    if r.get("error_occurred"):
        print(f"{r['name']:<28} error: {r.get('error_message', '')}")
        continue
    print(f"{r['name'].split('/')[0]:<28} {r['samples_per_s']:>10.3f} {r['grid_per_s']:>7.1f} "
          f"{r['off_grid_pct']:>+8.2f}% {int(r['samples']):>8} {r['seconds']:>8.1f} {int(r['link_lost']):>9}")
PY
