#!/usr/bin/env bash
# Album commands killed with SIGKILL at random moments, over and over: after
# each kill the album opens, no spread it lists has lost its page, no photo
# is lost, and once what the kill left is old enough, the next open leaves no
# temporary file behind. Bounded in time: VTL_KILL_SECONDS per command
# (default 20).
. "$(dirname "$0")/lib.bash"
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
BUDGET=${VTL_KILL_SECONDS:-20}
ALBUMS="$VTL_APP_FOLDER/My Albums"
ALBUM="$ALBUMS/T/T.alb"
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 24 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }
"$VTL" new --product 9001 --name T "$WORK/photos" >/dev/null 2>&1 || { echo "FAIL: the album"; exit 1; }
cp -a "$ALBUMS/T" "$WORK/pristine"
PHOTOS=$(ls "$WORK/pristine/image" | wc -l)

restore() {
  rm -rf "$ALBUMS/T" "$ALBUMS"/.vtl*
  cp -a "$WORK/pristine" "$ALBUMS/T"
}

# What a kill left is taken away only once it is a minute old: make it so.
age_leftovers() {
  find "$ALBUMS" -name '.vtl*' -exec touch -h -d '-2 minutes' {} + 2>/dev/null
  find "$WORK" -maxdepth 1 -name 'tp*.tmp' -exec touch -d '-2 minutes' {} + 2>/dev/null
}

verify() {
  local what=$1
  age_leftovers
  "$VTL" open "$ALBUM" >"$WORK/open.out" 2>"$WORK/open.err" </dev/null ||
    { fail "$what: the album does not open: $(head -c 300 "$WORK/open.err")"; return; }
  [ "$(grep -c $'^\(used\|unused\)\t' "$WORK/open.out")" -ge "$PHOTOS" ] ||
    fail "$what: photos were lost ($(grep -c $'^\(used\|unused\)\t' "$WORK/open.out") of $PHOTOS)"
  "$VTL" check "$ALBUM" >"$WORK/check.out" 2>/dev/null </dev/null
  ! grep -qE '页面文件已损坏|图片不存在' "$WORK/check.out" ||
    fail "$what: $(grep -E '页面文件已损坏|图片不存在' "$WORK/check.out" | head -3)"
  local left
  left=$(find "$ALBUMS" -name '.vtl*'; find "$WORK" -maxdepth 1 -name 'tp*.tmp')
  [ -z "$left" ] || fail "$what: left after the next open: $left"
}

# Milliseconds one run of the command takes, to spread the kills over it.
duration_ms() {
  restore
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 </dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

total=0
report=""
kill_loop() {
  local label=$1
  shift
  local span kills=0 deadline=$((SECONDS + BUDGET))
  span=$(duration_ms "$@")
  span=$((span + span / 5 + 1))
  while [ "$SECONDS" -lt "$deadline" ]; do
    restore
    "$@" >/dev/null 2>&1 </dev/null &
    local pid=$!
    local delay=$((RANDOM % span))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ $? -eq 137 ] && kills=$((kills + 1))
    verify "$label killed after ${delay} ms"
    [ "$failures" -gt 5 ] && break
  done
  total=$((total + kills))
  report="$report $label=$kills"
  # The loop is bounded by time; on a busy machine fewer kills land, but some must.
  [ "$kills" -ge 1 ] || fail "$label: no kill landed"
}

kill_loop "new" "$VTL" --yes new --product 9001 --name T "$WORK/photos"
kill_loop "delete-spread" "$VTL" --yes delete-spread "$ALBUM" 4
kill_loop "add-spread" "$VTL" add-spread "$ALBUM" 3
kill_loop "move-spread" "$VTL" move-spread "$ALBUM" 3 6
kill_loop "autofill" "$VTL" autofill "$ALBUM"
echo "kills:$report (total $total)"
finish
