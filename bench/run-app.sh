#!/usr/bin/env bash
# Builds and runs the program's benchmark on the offscreen platform, then prints the start-up
# to the login window (in-process and as a process) and the connect at 38400 baud from the
# connect button to the monitor worker's first data message, against the sum of the fixed reply
# waits of the exchanges made. A pty moves bytes at no line speed, so that sum is the whole floor
# on a pty; on a real line at 38400 baud the bytes add about 0.26 ms each. Last, the longest time
# the windows go without a paint while a connect runs (to a silent port, and to kinds 2 and 3),
# against one exchange's wait + 30 ms.
# BUILD_DIR selects the build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
bench_build Release app_bench
# The process start-up runs the program from its folder, which needs a database to open.
db="$build/bin/SoftResoure/DB/DBServer.db"
if [ ! -f "$db" ]; then
  "$build/bin/mkdb" --db "$db"
fi
bench_json_file
QT_QPA_PLATFORM=offscreen "$build/bin/app_bench" --benchmark_format=json "$@" >"$json" 2>/dev/null
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
for r in runs:
    if r.get("error_occurred"):
        print(f"{r['name']}: {r.get('error_message', 'failed')}")
runs = [r for r in runs if not r.get("error_occurred")]
print("start-up to the login window (offscreen)")
print(f"{'run':>30} {'shown ms':>9} {'painted ms':>11}")
for r in runs:
    if r["name"].startswith("Startup"):
        where = "in-process (main window)" if "InProcess" in r["name"] else "process start"
        print(f"{where:>30} {r['real_time']:>9.1f} {r['painted_ms']:>11.1f}")
print()
print("connect at 38400 baud, connect button to the first monitor data (pty: no line time);")
print("'connect ms': until the connect returned (probe, tables, floors, monitor page shown, worker started)")
print(f"{'kind':>4} {'measured ms':>12} {'floor ms':>9} {'vs floor':>9} {'exchanges':>10} {'unanswered':>11} "
      f"{'connect ms':>11} {'its floor':>10} {'exchanges':>10} {'boxes':>6}")
for r in runs:
    if r["name"].startswith("ConnectToMonitor"):
        measured, floor = r["real_time"], r["floor_ms"]
        print(f"{int(r['kind']):>4} {measured:>12.1f} {floor:>9.1f} {100 * (measured / floor - 1):>+8.1f}% "
              f"{r['exchanges']:>10.0f} {r['unanswered']:>11.0f} {r['connect_ms']:>11.1f} "
              f"{r['connect_floor_ms']:>10.1f} {r['connect_exchanges']:>10.0f} {int(r['boxes']):>6}")
print()
print("longest gap between two paints of a window asking for a repaint every 2 ms, during a connect")
print(f"{'port':>22} {'longest ms':>11} {'goal ms':>8} {'connect ms':>11} {'paints':>7}")
for r in runs:
    if r["name"].startswith("ConnectPaintGap"):
        kind = int(r["kind"])
        where = "silent (nobody answers)" if kind == 0 else f"kind {kind}"
        print(f"{where:>22} {r['longest_gap_ms']:>11.1f} {r['goal_ms']:>8.0f} {r['connect_ms']:>11.1f} "
              f"{r['paints']:>7.0f}")
PY
