#!/usr/bin/env bash
# Album names as long as the file system allows, and one longer: the longer
# one is refused with its own message before anything is made; the longest
# that fits makes an album that can be saved again. And a photo name that
# cannot be stored: the album is made without it, and says so.
. "$(dirname "$0")/lib.bash"
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
ALBUMS="$VTL_APP_FOLDER/My Albums"
"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 6 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }
repeat() { local s=""; for _ in $(seq 1 "$2"); do s="$s$1"; done; printf '%s' "$s"; }

# 255 bytes is the longest file name: name + ".alb" must fit.
for name in "$(repeat n 252)" "$(repeat 长 84)"; do
  run new --product 9001 --name "$name" "$WORK/photos"
  expect_code 1 "new with a name of ${#name} characters"
  expect_err "相册名太长，请使用较短的名称" "new with a name of ${#name} characters"
  [ -z "$(ls -A "$ALBUMS" 2>/dev/null)" ] || fail "new with a name of ${#name} characters left: $(ls -A "$ALBUMS")"
done

for name in "$(repeat n 251)" "$(repeat 长 83)"; do
  run new --product 9001 --name "$name" "$WORK/photos"
  expect_code 0 "new with a name of ${#name} characters"
  album="$ALBUMS/$name/$name.alb"
  [ -f "$album" ] || fail "new with a name of ${#name} characters: no album file"
  run move-spread "$album" 3 6
  expect_code 0 "move-spread in an album named with ${#name} characters"
  run add-spread "$album" 3
  expect_code 0 "add-spread in an album named with ${#name} characters"
  [ "$(ls "$ALBUMS/$name/page" | wc -l)" -eq 9 ] || fail "add-spread: $(ls "$ALBUMS/$name/page")"
done
# A photo whose stored name (digest + "_" + its name) is too long for the
# file system: the album is made with the others, the photo is named, exit 3.
mkdir -p "$WORK/long"
cp "$WORK/photos"/photo-00[0-4].jpg "$WORK/long/"
cp "$WORK/photos/photo-005.jpg" "$WORK/long/$(repeat p 230).jpg"
run new --product 9001 --name 长名照片 "$WORK/long"
expect_code 3 "new with a photo that cannot be stored"
expect_err "以下照片未能复制到相册" "new with a photo that cannot be stored"
expect_err "$(repeat p 230).jpg" "new with a photo that cannot be stored"
[ "$(cat "$WORK/out")" = "$ALBUMS/长名照片/长名照片.alb" ] || fail "new with a photo that cannot be stored: $(cat "$WORK/out")"
[ "$(ls "$ALBUMS/长名照片/image" | wc -l)" -eq 5 ] || fail "new with a photo that cannot be stored: $(ls "$ALBUMS/长名照片/image")"
finish
