#!/usr/bin/env bash
# Builds and runs the workbook benchmarks: the time of each read (Google Benchmark), then
# one read of each benchmark workbook in a process of its own for its peak memory, by the reader
# and through the Excel connection.
# BUILD_DIR selects the build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/bench-setup.sh"
bench_build RelWithDebInfo workbook_bench workbook_read_peak
"$build/bin/workbook_bench"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for name in parameters-2000 rows-65536 cell-IV65536 claimed-65536x256; do
  "$build/bin/workbook_read_peak" make "$name" "$dir/$name.xls"
  "$build/bin/workbook_read_peak" read "$dir/$name.xls" || true
  "$build/bin/workbook_read_peak" connection "$name" "$dir/$name.xls" || true
done
