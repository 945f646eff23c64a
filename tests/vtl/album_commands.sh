#!/usr/bin/env bash
# The album commands on the fixture album (five spreads, at least 4 and at most
# 6): listing, adding, deleting, moving, templates, rendering; refusals with
# the page strip's messages and the delete question answered both ways.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
PAGES="$WORK/fx/album/page"

page_files() { "$VTL" spreads "$ALBUM" | cut -f3 | tr '\n' ' '; }
spread_count() { "$VTL" spreads "$ALBUM" | wc -l; }
picture_size() { "$MAKE_FIXTURES" --picture-size "$1" 2>/dev/null; }

for command in spreads add-spread delete-spread move-spread apply-template render; do
  run "$command" --help
  expect_code 0 "$command --help"
  expect_out "usage: vtl" "$command --help"
done

# Listing.
run spreads "$ALBUM"
expect_code 0 "spreads"
[ "$(wc -l <"$WORK/out")" -eq 5 ] || fail "spreads: expected 5 lines, got $(cat "$WORK/out")"
expect_out "$(printf '0\t封底 | 封面\tpage\\1.pag\tOK')" "spreads: the cover"
expect_out "$(printf '1\t扉页 | 2\tpage\\2.pag\tOK')" "spreads: the flyleaf"
expect_out "$(printf '2\t3 | 4\tpage\\3.pag\t空白图框')" "spreads: the empty frame"
run spreads --json "$ALBUM"
expect_code 0 "spreads --json"
expect_out '"name": "旅行相册"' "spreads --json"
expect_out '"caption": "7 | 8"' "spreads --json"
run spreads "$WORK/fx/page.pag"
expect_code 1 "spreads of a page file"
expect_one_error_line "spreads of a page file"
run spreads
expect_code 2 "spreads without an album"

# Adding: not behind the cover, then up to the most spreads.
run add-spread "$ALBUM" 0
expect_code 1 "add behind the cover"
expect_err "封面和扉页之间不能加页" "add behind the cover"
expect_one_error_line "add behind the cover"
run add-spread "$ALBUM" 9
expect_code 1 "add behind a spread that does not exist"
expect_one_error_line "add behind a spread that does not exist"
run add-spread "$ALBUM" x
expect_code 1 "add behind a spread that is not a number"
run add-spread "$ALBUM" 2
expect_code 0 "add behind spread 2"
[ "$(page_files)" = 'page\1.pag page\2.pag page\3.pag page\6.pag page\4.pag page\5.pag ' ] ||
  fail "add: the new spread is not page 6 at index 3: $(page_files)"
[ -f "$PAGES/6.pag" ] || fail "add: page\\6.pag was not written"
run add-spread "$ALBUM" 1
expect_code 1 "add beyond the most spreads"
expect_err "相册页数已经达到最大数量" "add beyond the most spreads"

# Deleting: the cover and the flyleaf never; the question answered No by
# default, Yes by --yes (after the command, and as the global option).
run delete-spread "$ALBUM" 0
expect_code 1 "delete the cover"
expect_err "封底和封面不能删除" "delete the cover"
run delete-spread "$ALBUM" 1
expect_code 1 "delete the flyleaf"
expect_err "扉页不能删除" "delete the flyleaf"
run delete-spread "$ALBUM" 3
expect_code 1 "delete answered No"
expect_err "确定要删除页面 5 和 6 吗? -> no" "delete answered No"
[ "$(spread_count)" -eq 6 ] && [ -f "$PAGES/6.pag" ] || fail "delete answered No changed the album"
run delete-spread "$ALBUM" 3 --yes
expect_code 0 "delete --yes"
expect_err "确定要删除页面 5 和 6 吗? -> yes" "delete --yes"
[ "$(page_files)" = 'page\1.pag page\2.pag page\3.pag page\4.pag page\5.pag ' ] ||
  fail "delete --yes: $(page_files)"
[ -f "$PAGES/6.pag" ] && fail "delete --yes left page\\6.pag"
run --yes delete-spread "$ALBUM" 4
expect_code 0 "global --yes delete"
[ "$(spread_count)" -eq 4 ] || fail "global --yes delete: $(spread_count) spreads"
run --yes delete-spread "$ALBUM" 2
expect_code 1 "delete below the fewest spreads"
expect_err "相册页数已经达到最小数量，不能再删除页面" "delete below the fewest spreads"

# Moving: the cover and the flyleaf stay, a spread next to its place does not move.
for move in "1 3" "2 1" "2 3" "2 2"; do
  run move-spread "$ALBUM" $move
  expect_code 1 "move $move"
  expect_one_error_line "move $move"
done
run move-spread "$ALBUM" 3 2
expect_code 0 "move 3 before 2"
[ "$(page_files)" = 'page\1.pag page\2.pag page\4.pag page\3.pag ' ] || fail "move 3 2: $(page_files)"
run move-spread "$ALBUM" 2 4
expect_code 0 "move 2 behind the last"
[ "$(page_files)" = 'page\1.pag page\2.pag page\3.pag page\4.pag ' ] || fail "move 2 4: $(page_files)"

# Templates: by path or identifier; never on the flyleaf's left page.
mkdir -p "$VTL_APP_FOLDER/Data/template"
cp "$WORK/fx/template.tpt" "$VTL_APP_FOLDER/Data/template/t-two.tpt"
run apply-template "$ALBUM" 1 left t-two
expect_code 1 "template on the flyleaf's left page"
expect_one_error_line "template on the flyleaf's left page"
run apply-template "$ALBUM" 2 right "../t-two"
expect_code 1 "template identifier with a path"
run apply-template "$ALBUM" 2 right "$WORK/fx/page.pag"
expect_code 1 "a page file as template"
expect_one_error_line "a page file as template"
# Spread 2 (page 3) has the empty frame on its right page; the template's frame replaces it.
run apply-template "$ALBUM" 2 right t-two
expect_code 0 "template by identifier"
expect_out "check: OK" "template by identifier"
"$VTL" spreads "$ALBUM" | grep -qF "$(printf '2\t3 | 4\tpage\\3.pag\tOK')" ||
  fail "template by identifier: the album does not keep the new check text"
run apply-template "$ALBUM" 3 0 "$WORK/fx/template.tpt"
expect_code 0 "template by path"

# Rendering: every spread, readable, at canvas size and at print size.
run render "$ALBUM" --out "$WORK/preview"
expect_code 0 "render preview"
expect_err "[4/4] spread-03.jpg" "render preview progress"
for i in 00 01 02 03; do
  [ "$(picture_size "$WORK/preview/spread-$i.jpg")" = "jpeg 200x100" ] ||
    fail "render preview spread-$i.jpg: $(picture_size "$WORK/preview/spread-$i.jpg")"
done
[ -e "$WORK/preview/spread-04.jpg" ] && fail "render wrote a fifth spread"
run render "$ALBUM" --out "$WORK/print" --size print
expect_code 0 "render print"
[ "$(picture_size "$WORK/print/spread-00.jpg")" = "jpeg 400x200" ] ||
  fail "render print: $(picture_size "$WORK/print/spread-00.jpg")"
run render --out="$WORK/joined" --size=print "$ALBUM"
expect_code 0 "render --out=DIR --size=print before the album"
[ "$(picture_size "$WORK/joined/spread-03.jpg")" = "jpeg 400x200" ] ||
  fail "render --out=DIR --size=print: $(picture_size "$WORK/joined/spread-03.jpg")"
run render "$ALBUM" --out "$WORK/x" --size huge
expect_code 1 "render --size huge"
expect_one_error_line "render --size huge"
echo "damaged" >"$PAGES/2.pag"
run render "$ALBUM" --out "$WORK/damaged"
expect_code 3 "render with a damaged page file: the others are rendered"
expect_err "spread 1 (page\\2.pag)" "render with a damaged page file"
[ -f "$WORK/damaged/spread-00.jpg" ] && [ -f "$WORK/damaged/spread-02.jpg" ] ||
  fail "render with a damaged page file skipped more than that spread"
run spreads "$ALBUM"
expect_out "$(printf '1\t扉页 | 2\tpage\\2.pag\t页面文件已损坏')" "spreads: the damaged page file"
finish
