#!/usr/bin/env bash
# The album workflow commands on a small generated catalogue: new (with and
# without --autofill), the name checks, open, autofill, check, photos, and
# Ctrl-C during a long create, after which the album is still written.
. "$(dirname "$0")/lib.bash"
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
ALBUMS="$VTL_APP_FOLDER/My Albums"
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 24 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }

for command in new open autofill check photos; do
  run "$command" --help
  expect_code 0 "$command --help"
  expect_out "usage: vtl" "$command --help"
done

# Refusals before anything is made.
run new --name x "$WORK/photos"
expect_code 2 "new without a product"
run new --product 9999 --name x "$WORK/photos"
expect_code 1 "new from a product that is not there"
expect_one_error_line "new from a product that is not there"
run new --product 9001 --name x --pages 9 "$WORK/photos"
expect_code 1 "new with too few pages"
run new --product 9001 --name x "$WORK/nowhere"
expect_code 1 "new with photos that are not there"
run new --product 9001 --name "" "$WORK/photos"
expect_code 1 "new with an empty name"
expect_err "请为您的相册命名" "new with an empty name"
run new --product 9001 --name ../escape "$WORK/photos"
expect_code 1 "new with a name that leaves the folder"
expect_err "不能创建相册保存路径，请确定您的相册名不包含非法字符" "new with a name that leaves the folder"
[ ! -e "$VTL_APP_FOLDER/escape" ] || fail "new: a folder was made outside My Albums"

# A plain create: templates on every spread, photos copied, frames empty.
run new --product 9001 --name 春天 "$WORK/photos"
expect_code 0 "new"
ALBUM="$ALBUMS/春天/春天.alb"
[ "$(cat "$WORK/out")" = "$ALBUM" ] || fail "new: stdout is not the album file: $(cat "$WORK/out")"
expect_err "您选择的相册模板共 15 页，大概需照片 21 张" "new: the photo prompt"
expect_err "正在创建相册，请稍候..." "new: the caption"
[ "$(ls "$ALBUMS/春天/image" | wc -l)" -eq 24 ] || fail "new: not 24 photos in the image folder"
[ "$(ls "$ALBUMS/春天/page" | wc -l)" -eq 8 ] || fail "new: not 8 page files"
run check "$ALBUM"
expect_code 1 "check of an album with empty frames"
expect_out "您的相册有以下问题需要解决" "check: the header"
expect_out "$(printf '0\t封底 | 封面\t空白图框')" "check: the cover's empty frames"

# Opening what is not there, or not an album.
for command in open autofill check; do
  run "$command" "$WORK/gone.alb"
  expect_code 1 "$command of a missing file"
  expect_err "指定的相册文件不存在,请重新指定" "$command of a missing file"
done
run open "$WORK/photos/photo-000.jpg"
expect_code 1 "open of a photo"
expect_err "not an album file" "open of a photo"

# Open lists the pool; autofill fills every frame; then the check passes.
run open "$ALBUM"
expect_code 0 "open"
expect_out "$(printf 'spreads\t8')" "open: spreads"
expect_out "已用照片：0 张，总计：24 张" "open: the pool counter"
run autofill "$ALBUM"
expect_code 0 "autofill"
expect_out "已用照片：22 张，总计：24 张" "autofill: the counter"
run check "$ALBUM"
expect_code 0 "check after autofill"
[ ! -s "$WORK/out" ] || fail "check after autofill: stdout not empty"

# Photos: remove refuses used ones, clear takes the two unused after Yes.
used=$("$VTL" open "$ALBUM" 2>/dev/null | awk -F'\t' '$1 == "used" {print $3; exit}')
# Which photos stay unused depends on the pool's order (copy times), so the
# photos added back below are named from the listing, not assumed.
used_caption=$("$VTL" open "$ALBUM" 2>/dev/null | awk -F'\t' '$1 == "used" {print $2; exit}')
unused_caption=$("$VTL" open "$ALBUM" 2>/dev/null | awk -F'\t' '$1 == "unused" {print $2; exit}')
[ -f "$WORK/photos/$unused_caption.jpg" ] || fail "open: no unused photo listed by its caption"
run photos remove "$ALBUM" "$used"
expect_code 1 "photos remove of a used photo"
expect_err "只能删除还未使用过的照片" "photos remove of a used photo"
run photos clear "$ALBUM"
expect_out "removed 0" "photos clear answered No"
run --yes photos clear "$ALBUM"
expect_out "removed 2" "photos clear answered Yes"
[ "$(ls "$ALBUMS/春天/image" | wc -l)" -eq 22 ] || fail "photos clear: the files were not deleted"
run photos add "$ALBUM" "$WORK/photos/$used_caption.jpg" "$WORK/photos/$unused_caption.jpg"
expect_code 0 "photos add"
expect_out "added 1; 已用照片：22 张，总计：23 张" "photos add: one new, one held already"

# The same name again: No keeps the album, --yes replaces it.
run new --product 9001 --name 春天 "$WORK/photos"
expect_code 1 "new over an album, answered No"
expect_err "该相册已经存在，您是否要覆盖该相册" "new over an album"
[ -f "$ALBUM" ] || fail "new answered No: the album is gone"
mkdir -p "$ALBUMS/notes" && echo keep >"$ALBUMS/notes/keep.txt"
run --yes new --product 9001 --name notes "$WORK/photos"
expect_code 1 "new over a folder that is no album"
expect_err "该相册不能被覆盖，请您重新命名相册" "new over a folder that is no album"
[ -f "$ALBUMS/notes/keep.txt" ] || fail "new over a folder that is no album: its file is gone"

# With --autofill the album passes its check at once.
run --yes new --product 9001 --name 春天 --autofill "$WORK/photos"
expect_code 0 "new --autofill over the album"
run check "$ALBUM"
expect_code 0 "check after new --autofill"

# Ctrl-C during a long create: the job ends its steps and writes the album.
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos2" 80 51 2>/dev/null
"$VTL" new --product 9001 --name 长 --pages 101 --autofill "$WORK/photos2" >"$WORK/out" 2>"$WORK/err" </dev/null &
pid=$!
for _ in $(seq 1 600); do
  grep -q "正在创建相册" "$WORK/err" 2>/dev/null && break
  sleep 0.05
done
kill -INT "$pid"
wait "$pid"
code=$?
expect_code 130 "new interrupted"
expect_err "cancelled" "new interrupted"
LONG="$ALBUMS/长/长.alb"
[ "$(cat "$WORK/out")" = "$LONG" ] || fail "new interrupted: the album file is not printed"
run spreads "$LONG"
expect_code 0 "the interrupted album opens"
[ "$(wc -l <"$WORK/out")" -eq 51 ] || fail "interrupted: expected 51 spreads, got $(wc -l <"$WORK/out")"
tail -1 "$WORK/out" | grep -qF "空白页面" || fail "interrupted: the last spread has templates, so the cancel came too late"

finish
