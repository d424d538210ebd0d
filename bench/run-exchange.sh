#!/usr/bin/env bash
# Builds and runs the exchange benchmark, then prints one row per line speed: the measured time
# of one read of 10 registers, its physical floor (wire time of request and reply + the 80 ms
# reply wait) and the pty's floor (the wait alone: a pty has no line speed).
# BUILD_DIR selects the build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
bench_build RelWithDebInfo exchange_bench
bench_json_file
"$build/bin/exchange_bench" --benchmark_format=json >"$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(f"{'baud':>6} {'measured ms':>12} {'floor ms':>9} {'vs floor':>9} {'pty floor ms':>13} {'vs pty floor':>13} {'device ms':>10} {'tries/read':>10} {'failures':>9}")
for r in runs:
    measured = r["real_time"]  # milliseconds (the benchmark's unit)
    floor, pty = r["floor_ms"], r["pty_floor_ms"]
    print(f"{int(r['baud']):>6} {measured:>12.2f} {floor:>9.2f} {100 * (measured / floor - 1):>+8.1f}% "
          f"{pty:>13.2f} {100 * (measured / pty - 1):>+12.1f}% {r['device_ms']:>10.3f} {r['tries_per_read']:>10.2f} {int(r['failures']):>9}")
PY
