#!/usr/bin/env bash
# The demo's session with a stand-in for the program that ends the simulated controller before
# it ends itself: the session exits with the program's status, leaves no temporary file behind,
# gives the program a private runtime folder, and prints the first user's name and password
# last, framed; a second session on the same database prints no password.
# Usage: demo_session_test.sh SOURCE_DIR MKDB ZUNTSIM
set -euo pipefail
source_dir=$1
mkdb=$2
zuntsim=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin="$work/bin"
mkdir -p "$bin" "$work/tmp"
ln -s "$mkdb" "$bin/mkdb"
ln -s "$zuntsim" "$bin/zuntsim"
cat >"$bin/vurn" <<'FAKE'
#!/usr/bin/env bash
# Records its runtime folder, ends its sibling, the simulated controller, and exits 0.
set -u
{
  echo "runtime=${XDG_RUNTIME_DIR:-}"
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    echo "mode=$(stat -c %a "$XDG_RUNTIME_DIR") owner=$(stat -c %u "$XDG_RUNTIME_DIR")"
  fi
} >>"$DEMO_TEST_RECORD"
for stat in /proc/[0-9]*/stat; do
  { read -r pid comm _ ppid _ <"$stat"; } 2>/dev/null || continue
  if [ "$ppid" = "$PPID" ] && [ "$comm" = "(zuntsim)" ]; then
    kill "$pid"
    for _ in $(seq 1 100); do
      state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || echo gone)
      [ "$state" = Z ] || [ "$state" = gone ] && break
      sleep 0.05
    done
    echo "ended the simulated controller" >>"$DEMO_TEST_RECORD"
  fi
done
exit 0
FAKE
chmod +x "$bin/vurn"

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  : >"$work/record"
  set +e
  env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" DEMO_TEST_RECORD="$work/record" \
    bash "$source_dir/scripts/demo-session" "$bin" >"$work/out" 2>&1
  status=$?
  set -e
}

run
[ "$status" = 0 ] || fail "the session exited $status: $(cat "$work/out")"
grep -q "ended the simulated controller" "$work/record" || fail "the simulated controller was not running"
[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left behind: $(ls -A "$work/tmp")"
runtime=$(sed -n 's/^runtime=//p' "$work/record")
[ -n "$runtime" ] || fail "the program got no runtime folder"
grep -q "^mode=700 owner=$(id -u)$" "$work/record" || fail "the runtime folder is not private: $(cat "$work/record")"
[ ! -e "$runtime" ] || fail "the runtime folder was left behind"

# The first user's name and password come last, framed, and the password is the one that works.
tail -n 6 "$work/out" >"$work/last"
grep -q '^  First login:  user name  admin$' "$work/last" || fail "no user name at the end: $(cat "$work/out")"
password=$(sed -n 's/^ *password   \(.*\)$/\1/p' "$work/last")
[ -n "$password" ] || fail "no password at the end: $(cat "$work/out")"
[ "$(sed -n 1p "$work/last")" = "$(sed -n 5p "$work/last")" ] || fail "the frame is not closed"
grep -q "password $password" <(grep -v '^ ' "$work/out") && fail "the password is printed twice"

run
[ "$status" = 0 ] || fail "the second session exited $status: $(cat "$work/out")"
grep -q "password" "$work/out" && fail "a second session printed a password: $(cat "$work/out")"
echo "demo session: ok"
