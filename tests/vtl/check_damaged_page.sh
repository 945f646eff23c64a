#!/usr/bin/env bash
# `vtl check` reads every page file as opening its spread would: a page cut
# short fails the check with its row, and the check leaves the file as it is.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
PAGE="$WORK/fx/album/page/4.pag"
cp "$WORK/fx/template.tpt" "$WORK/t-two.tpt"

# The template's frame replaces the fixture's empty frame: every spread is OK.
run apply-template "$ALBUM" 2 right "$WORK/t-two.tpt"
expect_code 0 "apply-template over the empty frame"
run check "$ALBUM"
expect_code 0 "check of a sound album"
expect_err "every spread is OK" "check of a sound album"

truncate -s $(( $(stat -c %s "$PAGE") / 2 )) "$PAGE"
size=$(stat -c %s "$PAGE")
run check "$ALBUM"
expect_code 1 "check with a page cut to half"
expect_out "您的相册有以下问题需要解决" "check with a page cut to half"
expect_out "$(printf '3\t5 | 6\t页面文件已损坏')" "check with a page cut to half"
[ "$(grep -c '页面文件已损坏' "$WORK/out")" -eq 1 ] || fail "check lists more than the damaged page: $(cat "$WORK/out")"
[ "$(stat -c %s "$PAGE")" -eq "$size" ] || fail "check changed the damaged page file"
finish
