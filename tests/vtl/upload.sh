#!/usr/bin/env bash
# `vtl upload` against the real service host on a loopback port: the album
# check refuses first, the login gives the ticket, the upload file reaches the
# host whole and the album lands in the cart; Ctrl-C while sending leaves an
# upload that the next run finishes.
. "$(dirname "$0")/lib.bash"
HOST="$(dirname "$VTL")/folimora-host"
[ -x "$HOST" ] || { echo "folimora-host is not built"; exit 77; }
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
ALBUMS="$VTL_APP_FOLDER/My Albums"
make_fixtures
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 24 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }

host_pid=""
stop_host() { [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null; host_pid=""; }
trap 'stop_host; rm -rf "$WORK"' EXIT
# Small chunks: an upload takes long enough to be interrupted.
"$HOST" --data "$WORK/host" --init >/dev/null || { echo "FAIL: host --init"; exit 1; }
"$HOST" --data "$WORK/host" --catalogue "$(dirname "$VTL")" --listen 127.0.0.1 --port 0 \
  --set upload-chunk-bytes=4096 >"$WORK/host.log" 2>&1 &
host_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$WORK/host.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAIL: the host did not start: $(cat "$WORK/host.log")"; exit 1; }
ROOT="http://127.0.0.1:$port"
curl -sf -o /dev/null -d "name=ann&password=password1&password2=password1" "$ROOT/registe.aspx" ||
  { echo "FAIL: registration"; exit 1; }

upload() {  # upload PASSWORD ARGS...: the password on standard input
  local password=$1; shift
  printf '%s\n' "$password" | timeout 120 "$VTL" upload "$@" >"$WORK/out" 2>"$WORK/err"
  code=$?
}

run upload --help
expect_code 0 "upload --help"
expect_out "usage: vtl upload" "upload --help"
run upload --host "$ROOT" --user ann --password password1 "$WORK/fx/album/旅行相册.alb"
expect_code 2 "a password on the command line"

# The fixture album has an empty frame: refused before any login or upload.
upload password1 "$WORK/fx/album/旅行相册.alb" --host "$ROOT" --user ann --password-stdin
expect_code 1 "an album that fails its check"
expect_out "空白图框" "an album that fails its check"
expect_err "nothing was uploaded" "an album that fails its check"
[ -z "$(ls -A "$WORK/fx/album/Upload" 2>/dev/null)" ] || fail "an album that fails its check: an upload file was written"

run --yes new --product 9001 --name 春天 --autofill "$WORK/photos"
expect_code 0 "new --autofill"
ALBUM="$ALBUMS/春天/春天.alb"

upload wrong "$ALBUM" --host "$ROOT" --user ann --password-stdin
expect_code 1 "a refused login"
expect_err "did not accept the login" "a refused login"

# Ctrl-C while sending.
printf 'password1\n' | "$VTL" upload "$ALBUM" --host "$ROOT" --user ann --password-stdin >"$WORK/out" 2>"$WORK/err" &
pid=$!
for _ in $(seq 1 1200); do
  grep -q "正在上传" "$WORK/err" 2>/dev/null && break
  sleep 0.025
done
sleep 0.2
kill -INT "$pid"
wait "$pid"
code=$?
expect_code 130 "upload interrupted"
expect_err "run the same command to go on" "upload interrupted"
part=$(find "$WORK/host/uploads" -name '*.part' -size +0 | head -n 1)
[ -n "$part" ] || fail "upload interrupted: the host holds no part of it"
[ -z "$(find "$WORK/host/uploads" -name '*.albm')" ] || fail "upload interrupted: the host kept it whole, the interrupt came too late"

upload password1 "$ALBUM" --host "$ROOT" --user ann --password-stdin
expect_code 0 "upload after the interrupt"
expect_out "$ROOT/cart.aspx" "upload after the interrupt"
expect_err "resumed" "upload after the interrupt"
# The album builder makes the folder "upload"; it is found whatever its case.
FILE=$(find "$ALBUMS/春天" -mindepth 2 -maxdepth 2 -ipath "$ALBUMS/春天/upload/春天" -type f)
[ -n "$FILE" ] || fail "the upload file is not in the album's Upload folder"
kept=$(find "$WORK/host/uploads" -name '*.albm')
[ "$(echo "$kept" | grep -c .)" -eq 1 ] || fail "the host keeps $(echo "$kept" | grep -c .) uploads, expected 1"
[ "$(md5sum <"$kept" | cut -c1-32)" = "$(md5sum <"$FILE" | cut -c1-32)" ] || fail "the host's copy differs from the upload file"
grep -q "password1" "$WORK/out" "$WORK/err" && fail "upload printed the password"

# The cart page shows the album to its user.
curl -sf -c "$WORK/cookies" -o /dev/null -d "name=ann&password=password1" "$ROOT/login.aspx" || true
curl -sf -b "$WORK/cookies" "$ROOT/cart.aspx" >"$WORK/cart.html" || fail "the cart page does not open"
grep -qF "春天" "$WORK/cart.html" || fail "the cart does not show the album"

finish
