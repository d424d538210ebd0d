# Sourced by the bench/run-*.sh scripts: what each of them does before its benchmark runs.
# BUILD_DIR selects the build folder (default: build).

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${BUILD_DIR:-build}

# bench_build TYPE TARGET...: configures the build folder (a new one with build type TYPE, an
# existing one as it is) and builds the named targets in it.
bench_build() {
  local type=$1
  shift
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  fi
  cmake --build "$build" --target "$@" >/dev/null
}

# bench_json_file: sets json to a fresh file for a benchmark's JSON output, removed on exit.
bench_json_file() {
  json=$(mktemp)
  trap 'rm -f "$json"' EXIT
}
