#!/usr/bin/env bash
# `vtl add-text`: plain text and word art added to a page through the editor
# facade, with the record values the text editor writes, the picture at page
# resolution, the place given in millimetres, and bad usage or too much text
# refused with the album left as it was.
. "$(dirname "$0")/lib.bash"
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 4 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }
"$VTL" new --product 9001 --name 文字 "$WORK/photos" >/dev/null 2>&1 || { echo "FAIL: new album"; exit 1; }
ALBUM="$VTL_APP_FOLDER/My Albums/文字/文字.alb"
PAGE="$VTL_APP_FOLDER/My Albums/文字/page/2.pag"

run add-text --help
expect_code 0 "add-text --help"
expect_out "usage: vtl add-text" "add-text --help"

# The record of the last frame of the page file (one line in `vtl inspect --json`).
last_record() { "$VTL" inspect --json "$PAGE" 2>/dev/null | grep -o '<Values>.*</Values>' | tail -1; }
value() { last_record | sed -n "s:.*<V$1>\([^<]*\)</V$1>.*:\1:p"; }

# Word art with every option.
run add-text "$ALBUM" 2 left --text $'标题\nTitle' --wordart --style 4 --font "Liberation Serif" \
  --size 36 --bold --align center --color 200,0,0 --outline '#ffff00' --outline-width 2 \
  --opacity 200 --shadow 80,80,80 --shadow-width 4
expect_code 0 "word art"
expect_out "added word-art item" "word art"
[ "$(value 02)" = 5 ] || fail "word art: V02 $(value 02), expected 5"
[ "$(value 04)" = 1 ] || fail "word art: V04 $(value 04)"
[ "$(value 23)" = 0 ] || fail "word art: V23 $(value 23), expected the left page"
[ "$(value 30)" = "Liberation Serif" ] || fail "word art: V30 $(value 30)"
[ "$(value 31)" = 36 ] || fail "word art: V31 $(value 31)"
[ "$(value 32)" = -1 ] || fail "word art: V32 $(value 32), expected -1 (bold)"
[ "$(value 33)" = 0 ] || fail "word art: V33 $(value 33)"
[ "$(value 34)" = 4 ] || fail "word art: style $(value 34)"
[ "$(value 35)" = 2 ] || fail "word art: V35 $(value 35), expected 2 (centre)"
[ "$(value 36)" = 200 ] || fail "word art: V36 $(value 36)"
[ "$(value 38)" = 65535 ] || fail "word art: V38 $(value 38)"
[ "$(value 39)" = 2 ] || fail "word art: V39 $(value 39)"
[ "$(value 40)" = 200 ] || fail "word art: V40 $(value 40)"
[ "$(value 41)" = 4 ] || fail "word art: V41 $(value 41)"
[ "$(value 48)" = $((80 + 256 * 80 + 65536 * 80)) ] || fail "word art: V48 $(value 48)"
last_record | grep -qF '<V22>{\\rtf1' || fail "word art: V22 holds no rich text"
# Page resolution: the picture has more pixels than the layer's place.
sizes=$(sed -n 's/.*: \([0-9]*\)x\([0-9]*\) pixels at canvas ([0-9-]*, [0-9-]*) size \([0-9]*\)x\([0-9]*\)/\1 \2 \3 \4/p' "$WORK/out")
read -r pw ph lw lh <<<"$sizes"
[ -n "$lw" ] && [ "$pw" -gt $((lw * 2)) ] || fail "word art: ${pw}x${ph} pixels for a ${lw}x${lh} place"

# Plain text, fit stored as 3; placed by millimetres.
run add-text "$ALBUM" 2 1 --text "plain 普通" --size 20 --italic
expect_code 0 "plain text"
[ "$(value 02)" = 2 ] || fail "plain text: V02 $(value 02)"
[ "$(value 23)" = 1 ] || fail "plain text: V23 $(value 23)"
centred=$(grep -o 'at canvas ([0-9]*, [0-9]*)' "$WORK/out")
run add-text "$ALBUM" 2 1 --text "placed" --wordart --align fit --x 40 --y 60
expect_code 0 "placed"
[ "$(value 35)" = 3 ] || fail "fit: V35 $(value 35), expected 3"
placed=$(grep -o 'at canvas ([0-9]*, [0-9]*)' "$WORK/out")
[ "$placed" != "$centred" ] || fail "--x/--y: the item stayed at $placed"

# Refusals: nothing is added.
frames_before=$("$VTL" inspect --json "$PAGE" 2>/dev/null | grep -c '<Values>')
for bad in "--text" "--text x --style 9 --wordart" "--text x --style 2" "--text x --size 0" \
           "--text x --align middle" "--text x --color nocolour" "--text x --x 10" \
           "--text x --opacity 300" "--bogus"; do
  # shellcheck disable=SC2086
  run add-text "$ALBUM" 2 0 $bad
  expect_code 2 "usage: $bad"
done
run add-text "$ALBUM" 2 middle --text x
expect_code 2 "a side that is neither"
run add-text "$ALBUM" 1 left --text x
expect_code 1 "the flyleaf's left page"
run add-text "$ALBUM" 99 left --text x
expect_code 1 "a spread that is not there"
run add-text "$ALBUM" 2 left --wordart --text "$(printf 'x%.0s' $(seq 1 300))"
expect_code 1 "too much text"
expect_err "程序在生成文本时发生错误" "too much text"
frames_after=$("$VTL" inspect --json "$PAGE" 2>/dev/null | grep -c '<Values>')
[ "$frames_after" = "$frames_before" ] || fail "refusals changed the page: $frames_before -> $frames_after frames"

finish
