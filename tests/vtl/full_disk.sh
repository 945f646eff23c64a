#!/usr/bin/env bash
# An album on a file system that fills up, then turns read-only: every
# command that cannot write says so, exits non-zero, and leaves the album
# file byte for byte and no temporary file behind. Needs root to mount a
# small tmpfs; skipped otherwise.
. "$(dirname "$0")/lib.bash"
MAKE_CATALOGUE="$(dirname "$MAKE_FIXTURES")/vtl_make_catalogue"
if [ "$(id -u)" -ne 0 ]; then echo "skipped: mounting a tmpfs needs root"; exit 77; fi
DISK="$WORK/disk"
mkdir -p "$DISK"
mount -t tmpfs -o size=4m tmpfs "$DISK" 2>/dev/null || { echo "skipped: no tmpfs could be mounted"; exit 77; }
trap 'umount -l "$DISK"; rm -rf "$WORK"' EXIT

"$MAKE_CATALOGUE" "$VTL_APP_FOLDER" "$WORK/photos" 24 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }
"$MAKE_CATALOGUE" "$WORK/app2" "$WORK/more" 30 8 2>/dev/null || { echo "FAIL: catalogue"; exit 1; }
run new --product 9001 --name S --folder "$DISK" --autofill "$WORK/photos"
expect_code 0 "new on the small disk"
ALBUM="$DISK/S/S.alb"
SUM=$(md5sum <"$ALBUM")

# fill SPARE_KB: the disk full but for SPARE_KB kilobytes.
fill() {
  rm -f "$DISK/filler"
  dd if=/dev/zero of="$DISK/filler" bs=4k status=none 2>/dev/null
  truncate -s "-$1K" "$DISK/filler"
}
album_unchanged() {
  [ "$(md5sum <"$ALBUM")" = "$SUM" ] || fail "$1: the album file changed"
  [ -z "$(find "$DISK/S" -name '.vtl*')" ] || fail "$1: temporary files left: $(find "$DISK/S" -name '.vtl*')"
}
pages_listed() { "$VTL" spreads "$ALBUM" 2>/dev/null | grep -c 'page'; }

for spare in 0 4; do
  fill $spare
  run move-spread "$ALBUM" 4 7
  expect_code 1 "move-spread on a full disk ($spare KB free)"
  album_unchanged "move-spread ($spare KB free)"
  run autofill "$ALBUM"
  expect_code 1 "autofill on a full disk ($spare KB free)"
  album_unchanged "autofill ($spare KB free)"
  run add-spread "$ALBUM" 3
  expect_code 1 "add-spread on a full disk ($spare KB free)"
  album_unchanged "add-spread ($spare KB free)"
  [ "$(ls "$DISK/S/page" | wc -l)" -eq 8 ] || fail "add-spread ($spare KB free): a page file was left"
  run --yes delete-spread "$ALBUM" 5
  [ "$code" -ne 0 ] || fail "delete-spread on a full disk ($spare KB free) exited 0"
  album_unchanged "delete-spread ($spare KB free)"
  [ "$(pages_listed)" -eq 8 ] && [ -f "$DISK/S/page/5.pag" ] ||
    fail "delete-spread ($spare KB free): a listed spread lost its page"
done

# Room for about two of six new photos: the others are named, exit 3.
fill 40
run photos add "$ALBUM" "$WORK/more/photo-024.jpg" "$WORK/more/photo-025.jpg" "$WORK/more/photo-026.jpg" \
  "$WORK/more/photo-027.jpg" "$WORK/more/photo-028.jpg" "$WORK/more/photo-029.jpg"
expect_code 3 "photos add that stored some"
expect_err "以下照片未能复制到相册" "photos add that stored some"
grep -q "^added [12];" "$WORK/out" || fail "photos add that stored some: $(cat "$WORK/out")"
rm -f "$DISK/filler"

# Read-only: nothing can be written, nothing is lost.
SUM=$(md5sum <"$ALBUM")
mount -o remount,ro "$DISK"
run photos add "$ALBUM" "$WORK/more/photo-029.jpg"
expect_code 1 "photos add on a read-only disk"
run --yes photos clear "$ALBUM"
expect_code 1 "photos clear on a read-only disk"
expect_err "删除照片失败" "photos clear on a read-only disk"
run --yes delete-spread "$ALBUM" 5
expect_code 1 "delete-spread on a read-only disk"
run --yes new --product 9001 --name R --folder "$DISK" "$WORK/photos"
expect_code 1 "new in a read-only folder"
expect_err "不能写入该文件夹，请选择其他文件夹" "new in a read-only folder"
run --yes new --product 9001 --name S --folder "$DISK" "$WORK/photos"
expect_code 1 "new over an album on a read-only disk"
album_unchanged "read-only disk"
run check "$ALBUM"
expect_code 0 "check after it all"
finish
