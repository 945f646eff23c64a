#!/usr/bin/env bash
# `vtl upload-file`: the "ALBM" layout walked length by length to its exact
# end, every picture a JPEG, the user in the information; bad input gives one
# line and leaves no file.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
OUT="$WORK/upload"
mkdir -p "$OUT"
album_digest() { (cd "$WORK/fx/album" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(album_digest)

run upload-file "$ALBUM" --out "$OUT/旅行相册" --user '小明*1'
expect_code 0 "upload-file of the fixture album"
expect_out "5 spreads" "upload-file of the fixture album"
expect_out "$(md5sum <"$OUT/旅行相册" | cut -c1-32)" "upload-file prints the file's MD5"
[ "$(album_digest)" = "$before" ] || fail "upload-file changed the album's files"

FILE="$OUT/旅行相册"
size=$(stat -c %s "$FILE")
int_at() { od -An -t d4 --endian=little -j "$1" -N 4 "$FILE" | tr -d ' '; }
at=0
[ "$(head -c 4 "$FILE")" = "ALBM" ] || fail "magic: $(head -c 4 "$FILE" | od -c)"
at=4
# A length and its bytes; with "jpeg", the bytes must start with FF D8.
part() {
  local length
  length=$(int_at "$at")
  [ -n "$length" ] && [ "$length" -ge 0 ] && [ $((at + 4 + length)) -le "$size" ] ||
    { fail "$1: length '$length' at $at runs past the end ($size)"; return 1; }
  if [ "$2" = jpeg ]; then
    [ "$(od -An -t x1 -j $((at + 4)) -N 2 "$FILE" | tr -d ' ')" = "ffd8" ] || fail "$1: not a JPEG"
  fi
  PART_START=$((at + 4))
  PART_LENGTH=$length
  at=$((at + 4 + length))
}
part info text
tail -c +$((PART_START + 1)) "$FILE" | head -c "$PART_LENGTH" | iconv -f GB18030 -t UTF-8 >"$WORK/info" ||
  fail "the information is not GB18030"
grep -qF '<UserID>小明*1</UserID>' "$WORK/info" || fail "user: $(head -c 200 "$WORK/info")"
grep -qF '<AlbumName>旅行相册</AlbumName>' "$WORK/info" || fail "name: $(head -c 300 "$WORK/info")"
grep -qF '<ALbumPageCount>5</ALbumPageCount>' "$WORK/info" || fail "spread count in the information"
grep -qF 'ALbumMD5' "$WORK/info" && fail "the upload file's information carries a digest"
part cover jpeg
part sample jpeg
count=$(int_at "$at")
at=$((at + 4))
[ "$count" = 5 ] || fail "spread count $count"
for i in $(seq 1 $((2 * count))); do part "spread picture $i" jpeg || break; done
for i in $(seq 1 "$count"); do part "print picture $i" jpeg || break; done
[ "$at" -eq "$size" ] || fail "the layout ends at $at, the file at $size"

# `vtl inspect` knows the file by its magic and its information, and walks
# the same layout.
run inspect "$FILE" --json
expect_code 0 "inspect of the upload file"
expect_out '"kind": "upload file"' "inspect of the upload file"
expect_out '"spreadCount": 5' "inspect of the upload file"
[ "$(grep -c '"print":' "$WORK/out")" -eq 5 ] || fail "inspect lists $(grep -c '"print":' "$WORK/out") print pictures"
grep -qF '<UserID>小明*1</UserID>' "$WORK/out" || fail "inspect shows the information: $(head -c 300 "$WORK/out")"
head -c $((size - 1)) "$FILE" >"$WORK/cut"
run inspect "$WORK/cut"
expect_code 1 "inspect of a cut upload file"
expect_err "damaged upload file" "inspect of a cut upload file"

# The last print picture is spread 4 at print size, as render --size print makes it.
run render "$ALBUM" --out "$WORK/print" --size print
expect_code 0 "render --size print"
tail -c +$((PART_START + 1)) "$FILE" | head -c "$PART_LENGTH" >"$WORK/last.jpg"
[ "$(file -b "$WORK/last.jpg" | grep -oE '[0-9]+x[0-9]+' | tail -1)" = \
  "$(file -b "$WORK/print/spread-04.jpg" | grep -oE '[0-9]+x[0-9]+' | tail -1)" ] ||
  fail "print size: $(file -b "$WORK/last.jpg") against $(file -b "$WORK/print/spread-04.jpg")"

# Help and bad usage.
run --help
expect_out "  upload-file" "--help lists upload-file"
run upload-file --help
expect_code 0 "upload-file --help"
expect_out "usage: vtl upload-file ALBUM.alb --out FILE [--user U]" "upload-file --help"
for args in "$ALBUM" "--out $OUT/x" "$ALBUM --out" "$ALBUM --out $OUT/x extra" "$ALBUM --user"; do
  # shellcheck disable=SC2086
  run upload-file $args
  expect_code 2 "upload-file $args"
  expect_err "vtl upload-file: expected ALBUM.alb --out FILE (see vtl upload-file --help)" "upload-file $args"
  expect_one_error_line "upload-file $args"
done
run upload-file "$WORK/nothing.alb" --out "$OUT/x"
expect_code 1 "upload-file of a missing album"
expect_one_error_line "upload-file of a missing album"
[ ! -e "$OUT/x" ] || fail "a failed upload-file left x"

# A damaged page file: one line names the spread; the old file is gone and
# nothing is left beside it.
PAGE="$WORK/fx/album/page/4.pag"
truncate -s $(( $(stat -c %s "$PAGE") / 2 )) "$PAGE"
run upload-file "$ALBUM" --out "$FILE"
expect_code 1 "upload-file with a damaged page"
expect_err '跨页 3（5 | 6）的页面文件无法读取：page\4.pag' "upload-file with a damaged page"
[ "$(grep -c 'vtl upload-file' "$WORK/err")" -eq 1 ] ||
  fail "damaged page: more than one error line: $(cat "$WORK/err")"
[ -z "$(ls -A "$OUT")" ] || fail "a failed upload-file left files: $(ls -A "$OUT")"
finish
