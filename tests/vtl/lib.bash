# Shared by the whole-process tests: $1 is vtl, $2 the fixture maker.
set -u
VTL=$1
MAKE_FIXTURES=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VTL_APP_FOLDER="$WORK/app"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" VTL_TEMP_FOLDER="$WORK"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run CMD...: runs vtl, keeping stdout, stderr and the exit code.
run() {
  "$VTL" "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  code=$?
}

expect_code() { [ "$code" -eq "$1" ] || fail "$2: exit $code, expected $1 (stderr: $(head -c 300 "$WORK/err"))"; }
expect_out() { grep -qF -- "$1" "$WORK/out" || fail "$2: stdout lacks '$1'"; }
expect_err() { grep -qF -- "$1" "$WORK/err" || fail "$2: stderr lacks '$1'"; }
expect_one_error_line() {
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$1: expected one stderr line, got: $(cat "$WORK/err")"
}

make_fixtures() {
  mkdir -p "$WORK/fx"
  "$MAKE_FIXTURES" "$WORK/fx" || { echo "FAIL: fixtures"; exit 1; }
}

finish() {
  if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
  echo "all checks passed"
}
