#!/usr/bin/env bash
# Builds and runs the upload benchmark, then prints one row per line speed: the measured time of
# uploading a 400-parameter table (40 reads of 10 registers) through our register protocol, its
# physical floor (line time of every request and reply + the 80 ms reply wait of each read) and
# the pty's floor (the waits alone: a pty has no line speed), next to libmodbus reading the same
# blocks from the same simulator answering in the standard Modbus layout, with its own floor (line
# time only; it waits for no fixed time).
# BUILD_DIR selects the build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
bench_build RelWithDebInfo upload_bench
bench_json_file
"$build/bin/upload_bench" --benchmark_format=json >"$json"
/usr/bin/python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
by = {}
for r in runs:
    peer = r["name"].split("/")[0]
    by.setdefault(int(r["baud"]), {})[peer] = r
print(f"{'baud':>6} {'ours ms':>9} {'floor ms':>9} {'vs floor':>9} {'pty floor ms':>13} {'vs pty':>8} "
      f"{'libmodbus ms':>13} {'its floor ms':>13} {'requests':>9} {'failures':>9}")
for baud in sorted(by):
    ours, peer = by[baud].get("OurUpload"), by[baud].get("LibmodbusUpload")
    if not ours or not peer:
        continue
    m, f, p = ours["real_time"], ours["floor_ms"], ours["pty_floor_ms"]
    print(f"{baud:>6} {m:>9.1f} {f:>9.1f} {100 * (m / f - 1):>+8.1f}% {p:>13.1f} {100 * (m / p - 1):>+7.1f}% "
          f"{peer['real_time']:>13.2f} {peer['floor_ms']:>13.1f} "
          f"{str(int(ours['requests_per_upload'])) + '/' + str(int(peer['requests_per_upload'])):>9} "
          f"{str(int(ours['failures'] + ours['wrong_values'])) + '/' + str(int(peer['failures'] + peer['wrong_values'])):>9}")
print("requests and failures (failed or wrong reads): ours/libmodbus per upload run.")
print("A pty carries bytes at no line speed: measured times can undercut the line-time floors; "
      "the pty floor (fixed waits only) is the bound a pty can reach.")
PY
