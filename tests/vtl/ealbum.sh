#!/usr/bin/env bash
# `vtl ealbum`: the e-album folder of the fixture album with its player,
# pages and music; what a second export keeps; refusals that write nothing;
# the file manager asked (through VTL_DESKTOP_LOG) to show the player.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM_DIR="$WORK/fx/album"
ALBUM="$ALBUM_DIR/旅行相册.alb"
EALBUM="$ALBUM_DIR/eAlbum"
export VTL_DESKTOP_LOG="$WORK/desktop.log"

# The player of the application folder, as the build lays it out.
FLASH="$VTL_APP_FOLDER/Data/flash"
mkdir -p "$FLASH/player"
printf '#!/bin/sh\necho viewer\n' >"$FLASH/Viewer"
chmod 755 "$FLASH/Viewer"
echo '<html>book</html>' >"$FLASH/Book.html"
echo 'player();' >"$FLASH/player/player.js"
mkdir -p "$WORK/music"
for n in a b c; do echo "song $n" >"$WORK/music/$n.mp3"; done

# snapshot: every file under the album folder with its size and time.
snapshot() { find "$ALBUM_DIR" -printf '%P %s %T@\n' | sort; }

run ealbum --help
expect_code 0 "ealbum --help"
expect_out "usage: vtl ealbum" "ealbum --help"
run --help
expect_out "  ealbum" "--help lists ealbum"

before=$(snapshot)
while IFS='|' read -r want_code want_err line; do
  eval "set -- $line"
  run "$@"
  expect_code "$want_code" "vtl $line"
  expect_err "$want_err" "vtl $line"
  expect_one_error_line "vtl $line"
  [ "$(snapshot)" = "$before" ] || fail "vtl $line wrote into the album folder"
done <<CASES
2|vtl ealbum: expected ALBUM.alb|ealbum
2|vtl ealbum: expected ALBUM.alb|ealbum "$ALBUM" --music
2|vtl ealbum: expected ALBUM.alb|ealbum "$ALBUM" --loud
1|not an album file|ealbum "$WORK/gone.alb"
1|vtl ealbum: 找不到音乐文件：$WORK/music/gone.mp3|ealbum "$ALBUM" --music "$WORK/music/a.mp3" --music "$WORK/music/gone.mp3"
CASES
[ ! -e "$VTL_DESKTOP_LOG" ] || fail "a refused export opened something: $(cat "$VTL_DESKTOP_LOG")"

# Three songs, in the order given.
run ealbum "$ALBUM" --music "$WORK/music/c.mp3" --music "$WORK/music/a.mp3" --music "$WORK/music/b.mp3"
expect_code 0 "ealbum with music"
[ "$(cat "$WORK/out")" = "$EALBUM" ] || fail "ealbum: stdout is not the e-album folder: $(cat "$WORK/out")"
expect_err "正在制作电子相册，请稍候..." "ealbum: the caption"
[ -x "$EALBUM/旅行相册" ] || fail "ealbum: no executable player named after the album"
cmp -s "$EALBUM/旅行相册" "$FLASH/Viewer" || fail "ealbum: the player is not the Viewer"
cmp -s "$EALBUM/index.html" "$FLASH/Book.html" || fail "ealbum: index.html is not Book.html"
cmp -s "$EALBUM/player/player.js" "$FLASH/player/player.js" || fail "ealbum: player/ not copied"
[ -f "$EALBUM/Photo/pagedata.xml" ] || fail "ealbum: no Photo/pagedata.xml"
[ -f "$EALBUM/Photo/pagedata.js" ] || fail "ealbum: no Photo/pagedata.js"
pages=$(grep -o 'PageFile="Photo/tp[^"]*"' "$EALBUM/Photo/pagedata.xml" | wc -l)
[ "$pages" -eq 10 ] || fail "ealbum: $pages pages in pagedata.xml, expected 10"
for n in 1 2 3; do [ -f "$EALBUM/mp3/$n.mp3" ] || fail "ealbum: no mp3/$n.mp3"; done
[ "$(cat "$EALBUM/mp3/1.mp3")" = "song c" ] || fail "ealbum: song 1 is not the first chosen"
[ "$(cat "$EALBUM/mp3/3.mp3")" = "song b" ] || fail "ealbum: song 3 is not the last chosen"
printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' \
  '<player showDisplay="yes" showPlaylist = "no" autoStart="yes">' \
  '<song path="mp3/1.mp3" title="1"/>' '<song path="mp3/2.mp3" title="2"/>' \
  '<song path="mp3/3.mp3" title="3"/>' '</player>' >"$WORK/playlist"
cmp -s "$EALBUM/mp3/mp3player.xml" "$WORK/playlist" || fail "ealbum: the playlist bytes differ"
uri="file://$(printf '%s' "$EALBUM/旅行相册" | python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.stdin.read()))')"
[ "$(cat "$VTL_DESKTOP_LOG")" = "$(printf 'ShowItems\t%s' "$uri")" ] ||
  fail "ealbum: the file manager was not asked to show the player: $(cat "$VTL_DESKTOP_LOG")"

# Again without music: the player copied the first time stays, so does the playlist.
player_time=$(stat -c %Y.%y "$EALBUM/旅行相册")
echo "newer viewer" >>"$FLASH/Viewer"
echo '<html>book 2</html>' >"$FLASH/Book.html"
old_pages=$(ls "$EALBUM/Photo")
sleep 1
run ealbum "$ALBUM"
expect_code 0 "ealbum without music"
[ "$(stat -c %Y.%y "$EALBUM/旅行相册")" = "$player_time" ] || fail "ealbum: the player was copied again"
cmp -s "$EALBUM/index.html" "$FLASH/Book.html" || fail "ealbum: index.html was not refreshed"
cmp -s "$EALBUM/mp3/mp3player.xml" "$WORK/playlist" || fail "ealbum: the old playlist did not stay"
[ "$(ls "$EALBUM/Photo")" != "$old_pages" ] || fail "ealbum: the pages were not written anew"

# A damaged page file: one error, and the e-album of before stays whole.
before=$(find "$EALBUM" -mindepth 1 -printf '%P %s %T@\n' | sort)
cp "$ALBUM_DIR/page/4.pag" "$WORK/4.pag"
truncate -s 20 "$ALBUM_DIR/page/4.pag"  # its preview cut too
run ealbum "$ALBUM"
expect_code 1 "ealbum with a damaged page"
[ "$(grep -c '错误' "$WORK/err")" -eq 1 ] || fail "ealbum with a damaged page: not one error: $(cat "$WORK/err")"
expect_err "页面文件已损坏，请先修复或删除这些跨页：跨页 3" "ealbum with a damaged page"
[ "$(find "$EALBUM" -mindepth 1 -printf '%P %s %T@\n' | sort)" = "$before" ] || fail "ealbum with a damaged page changed the e-album"
ls -a "$EALBUM" | grep -q '^\.vtl' && fail "ealbum with a damaged page left a build folder"
cp "$WORK/4.pag" "$ALBUM_DIR/page/4.pag"

# A target that cannot be written (a file where the folder should be).
rm -rf "$EALBUM"
echo "in the way" >"$EALBUM"
run ealbum "$ALBUM"
expect_code 1 "ealbum into a file"
expect_err "vtl ealbum: 不能写入该文件夹：$EALBUM" "ealbum into a file"
expect_one_error_line "ealbum into a file"
[ "$(cat "$EALBUM")" = "in the way" ] || fail "ealbum into a file changed the file"
finish
