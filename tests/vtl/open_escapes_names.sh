#!/usr/bin/env bash
# `vtl open` prints one line per photo of the pool with tab-separated fields,
# whatever the names in the album's image folder hold: control characters
# are printed escaped.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
IMAGE="$WORK/fx/album/image"

# Put there by hand: the import would refuse such names.
cp "$IMAGE/海边.jpg" "$IMAGE/$(printf '海\t滩.jpg')"
cp "$IMAGE/海边.jpg" "$IMAGE/$(printf 'new\nline.jpg')"

run open "$ALBUM"
expect_code 0 "open"
expect_out "$(printf 'unused\t海\\t滩\t海\\t滩.jpg')" "open: the name with a tab"
expect_out "$(printf 'unused\tnew\\nline\tnew\\nline.jpg')" "open: the name with a newline"
expect_out "$(printf 'used\t海边\t海边.jpg')" "open: the fixture's photo"
[ "$(grep -cE '^(used|unused)	' "$WORK/out")" -eq 3 ] ||
  fail "open: expected three photo lines, got: $(cat "$WORK/out")"
awk -F'\t' '!/^(name|folder|spreads|photos)\t/ && NF != 3 { bad = 1 } END { exit bad }' "$WORK/out" ||
  fail "open: a line without its three fields: $(cat "$WORK/out")"
[ -f "$IMAGE/$(printf 'new\nline.jpg')" ] || fail "open removed a photo"
finish
