#!/usr/bin/env bash
# `vtl apply-template` with a template that does not read whole: refused with
# the message and exit code 1; the page and the album stay as they were.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
PAGE="$WORK/fx/album/page/4.pag"
GOOD="$WORK/fx/template.tpt"

# int32_at FILE OFFSET: the little-endian 32-bit integer there.
int32_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
# put_int32 FILE OFFSET VALUE: writes VALUE there, little-endian.
put_int32() {
  local v=$(( $3 & 0xffffffff ))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

layers_size_at=$(( 80 + $(int32_at "$GOOD" 76) ))
cp "$GOOD" "$WORK/negative.tpt"
put_int32 "$WORK/negative.tpt" "$layers_size_at" -1823269043
[ "$(int32_at "$WORK/negative.tpt" "$layers_size_at")" = "-1823269043" ] || fail "the layers size was not patched"
cp "$GOOD" "$WORK/cut.tpt"
truncate -s $(( $(stat -c %s "$GOOD") / 2 )) "$WORK/cut.tpt"

for bad in negative cut; do
  "$VTL" spreads --json "$ALBUM" >"$WORK/spreads-before"
  cp "$PAGE" "$WORK/page-before"
  run apply-template "$ALBUM" 3 right "$WORK/$bad.tpt"
  expect_code 1 "apply-template $bad.tpt"
  expect_err "模版文件已损坏，不能使用：$bad.tpt" "apply-template $bad.tpt"
  expect_one_error_line "apply-template $bad.tpt"
  cmp -s "$PAGE" "$WORK/page-before" || fail "apply-template $bad.tpt changed the page file"
  "$VTL" spreads --json "$ALBUM" | cmp -s - "$WORK/spreads-before" ||
    fail "apply-template $bad.tpt changed the album"
done

# The template it was made from is applied.
run apply-template "$ALBUM" 3 right "$GOOD"
expect_code 0 "apply-template of the sound template"
cmp -s "$PAGE" "$WORK/page-before" && fail "apply-template of the sound template left the page as it was"
finish
