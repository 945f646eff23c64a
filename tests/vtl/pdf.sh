#!/usr/bin/env bash
# `vtl pdf`: one page per book page at the album's page size, the print
# pictures' JPEG bytes passed through, read back with poppler-utils; bad input
# gives one line and leaves the old file and nothing beside it.
. "$(dirname "$0")/lib.bash"
for tool in pdfinfo pdfimages; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (scripts/setup installs poppler-utils)"; exit 1; }
done
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
OUT="$WORK/pdfs"
mkdir -p "$OUT"
album_digest() { (cd "$WORK/fx/album" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(album_digest)

run pdf "$ALBUM" --out "$OUT/book.pdf"
expect_code 0 "pdf of the fixture album"
expect_out "10 pages" "pdf of the fixture album"
[ "$(album_digest)" = "$before" ] || fail "pdf changed the album's files"

# Five spreads: front cover, four inner spreads of two pages, back cover.
# Pages of 1000 pixels at 300 dpi (the fixture names no millimetres): 240 points.
pdfinfo -f 1 -l 10 "$OUT/book.pdf" >"$WORK/info" 2>&1 || fail "pdfinfo refused the file: $(cat "$WORK/info")"
grep -qE '^Pages: +10$' "$WORK/info" || fail "page count: $(grep Pages "$WORK/info")"
grep -qE '^Title: +旅行相册$' "$WORK/info" || fail "title: $(grep Title "$WORK/info")"
grep -qE '^Author: +Folimora$' "$WORK/info" || fail "author: $(grep Author "$WORK/info")"
[ "$(grep -cE '^Page +[0-9]+ size: +240 x 240 pts' "$WORK/info")" -eq 10 ] ||
  fail "page sizes: $(grep size "$WORK/info")"

# Every page shows one JPEG image, and its bytes are the print picture's.
pdfimages -list "$OUT/book.pdf" >"$WORK/list"
[ "$(awk 'NR > 2 && $9 == "jpeg"' "$WORK/list" | wc -l)" -eq 10 ] || fail "images: $(cat "$WORK/list")"
run render "$ALBUM" --out "$WORK/print" --size print
expect_code 0 "render --size print"
mkdir -p "$WORK/img"
pdfimages -j "$OUT/book.pdf" "$WORK/img/i"
spreads=(00 01 01 02 02 03 03 04 04 00)
for page in "${!spreads[@]}"; do
  image=$(printf '%s/img/i-%03d.jpg' "$WORK" "$page")
  cmp -s "$image" "$WORK/print/spread-${spreads[$page]}.jpg" ||
    fail "page $((page + 1)): its JPEG is not spread-${spreads[$page]}.jpg as render --size print wrote it"
done

# Help and bad usage.
run --help
expect_out "  pdf" "--help lists pdf"
run pdf --help
expect_code 0 "pdf --help"
expect_out "usage: vtl pdf ALBUM.alb --out FILE.pdf" "pdf --help"
for args in "$ALBUM" "--out $OUT/x.pdf" "$ALBUM --out" "$ALBUM --out $OUT/x.pdf extra"; do
  # shellcheck disable=SC2086
  run pdf $args
  expect_code 2 "pdf $args"
  expect_err "vtl pdf: expected ALBUM.alb --out FILE.pdf (see vtl pdf --help)" "pdf $args"
  expect_one_error_line "pdf $args"
done

# No album; a target that cannot be written: one line, nothing made.
run pdf "$WORK/nothing.alb" --out "$OUT/x.pdf"
expect_code 1 "pdf of a missing album"
expect_one_error_line "pdf of a missing album"
run pdf "$ALBUM" --out "$WORK/no-folder/x.pdf"
expect_code 1 "pdf into a missing folder"
expect_one_error_line "pdf into a missing folder"
expect_err "no such folder" "pdf into a missing folder"
run pdf "$ALBUM" --out /proc/folimora-test.pdf
expect_code 1 "pdf into /proc"
expect_one_error_line "pdf into /proc"
[ ! -e "$OUT/x.pdf" ] || fail "a failed pdf left x.pdf"

# A damaged page file: the one line names it; the old PDF stays, nothing beside it.
old=$(md5sum <"$OUT/book.pdf")
PAGE="$WORK/fx/album/page/4.pag"
truncate -s $(( $(stat -c %s "$PAGE") / 2 )) "$PAGE"
run pdf "$ALBUM" --out "$OUT/book.pdf"
expect_code 1 "pdf with a damaged page"
expect_err 'vtl pdf: spread 3 (5 | 6): the page file page\4.pag cannot be read' "pdf with a damaged page"
[ "$(grep -c 'vtl pdf' "$WORK/err")" -eq 1 ] || fail "damaged page: more than one error line: $(cat "$WORK/err")"
[ "$(md5sum <"$OUT/book.pdf")" = "$old" ] || fail "a failed pdf changed the old file"
[ "$(ls -A "$OUT")" = "book.pdf" ] || fail "a failed pdf left files beside it: $(ls -A "$OUT")"
finish
