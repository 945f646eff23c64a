#!/usr/bin/env bash
# `vtl preview` writes the page-flip book of an album into a folder: the
# pictures and their list under Photo/, then the player from the application
# folder. Bad input gets one line and leaves nothing behind.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
BOOK="$WORK/书"

page_files() { grep -o 'PageFile="[^"]*"' "$1" | sed 's/^PageFile="//; s/"$//'; }

# Usage and bad input: nothing is made.
run preview "$ALBUM"
expect_code 2 "preview without --out"
expect_one_error_line "preview without --out"
run preview "$WORK/none.alb" --out "$BOOK"
expect_code 1 "preview of a missing album"
expect_one_error_line "preview of a missing album"
[ ! -e "$BOOK" ] || fail "a missing album left $BOOK behind"
: >"$WORK/a-file"
run preview "$ALBUM" --out "$WORK/a-file"
expect_code 1 "preview into a file"
expect_one_error_line "preview into a file"

# No player installed: the pages are written all the same, and stderr says so.
run preview "$ALBUM" --out "$BOOK"
expect_code 3 "preview without a player"
expect_err "播放器没有安装" "preview without a player"
expect_out "$BOOK/Book.html" "preview prints the page to open"
XML="$BOOK/Photo/pagedata.xml"
[ -f "$XML" ] || fail "no $XML"
[ -f "$BOOK/Photo/pagedata.js" ] || fail "no pagedata.js"
head -c 5 "$BOOK/Photo/pagedata.js" | grep -q '^windo' || fail "pagedata.js does not set window.folimoraPageData"
[ "$(page_files "$XML" | wc -l)" -eq 10 ] || fail "five spreads should give ten pages: $(page_files "$XML")"
page_files "$XML" | while read -r f; do
  case "$f" in Photo/tp*.tmp) ;; *) echo "FAIL: page $f is not Photo/tp....tmp"; exit 1 ;; esac
  [ -s "$BOOK/$f" ] || { echo "FAIL: $f missing"; exit 1; }
done || failures=$((failures + 1))
grep -q 'TearOff="false"' "$XML" || fail "the export's pages lack TearOff"

# With a player: Book.html and player/ are copied beside Photo/.
FLASH="$VTL_APP_FOLDER/Data/flash"
mkdir -p "$FLASH/player/sub"
echo '<html>book</html>' >"$FLASH/Book.html"
echo 'player();' >"$FLASH/player/player.js"
echo 'nested' >"$FLASH/player/sub/x.css"
run preview "$ALBUM" --out "$BOOK"
expect_code 0 "preview with a player"
cmp -s "$FLASH/Book.html" "$BOOK/Book.html" || fail "Book.html not copied"
cmp -s "$FLASH/player/player.js" "$BOOK/player/player.js" || fail "player.js not copied"
cmp -s "$FLASH/player/sub/x.css" "$BOOK/player/sub/x.css" || fail "player/sub not copied"
[ "$(ls "$BOOK/Photo" | wc -l)" -eq 12 ] || fail "Photo/ should hold ten pictures and two lists: $(ls "$BOOK/Photo")"

# A damaged page: two blank pages in its place, named on stderr, exit 3.
truncate -s 20 "$WORK/fx/album/page/3.pag"
run preview "$ALBUM" --out "$BOOK"
expect_code 3 "preview with a damaged page"
expect_err "跨页 2" "preview with a damaged page"
[ "$(page_files "$XML" | wc -l)" -eq 10 ] || fail "a damaged page changed the page count"
finish
