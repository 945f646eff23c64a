#!/usr/bin/env bash
# `vtl extract` writes each part so that it can be used on its own.
. "$(dirname "$0")/lib.bash"
make_fixtures

run extract "$WORK/fx/album.alb" XML "$WORK/album.xml"
expect_code 0 "extract XML"
grep -q "<AlbumName>我的旅行</AlbumName>" "$WORK/album.xml" || fail "extracted XML lacks the name"

run extract "$WORK/fx/album.alb" thumb "$WORK/thumb.jpg"
expect_code 0 "extract THUMB"
cmp -s "$WORK/thumb.jpg" "$WORK/fx/thumb.jpg" || fail "extracted thumbnail differs from the one stored"

run extract "$WORK/fx/page.pag" LYR "$WORK/page.lyr"
expect_code 0 "extract LYR"
run inspect "$WORK/page.lyr"
expect_code 0 "the extracted layer stream is a layered image again"
expect_out "FILE=海边.jpg" "inspect of the extracted layer stream"

run extract "$WORK/fx/template.tpt" PRE "$WORK/pre.jpg"
expect_code 0 "extract PRE"
[ "$(head -c 2 "$WORK/pre.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8" ] || fail "PRE is not a JPEG"

run extract "$WORK/fx/package.TPK" t-one "$WORK/t-one.tpt"
expect_code 0 "extract a template from a package"
cmp -s "$WORK/t-one.tpt" "$WORK/fx/t-one.tpt" || fail "packed template differs"

run extract "$WORK/fx/deco.MRS" PAYLOAD "$WORK/deco.jpg"
expect_code 0 "extract PAYLOAD"

run extract "$WORK/fx/album.alb" LYR "$WORK/none"
expect_code 1 "extract of a part the file has not"
expect_one_error_line "extract of a part the file has not"
[ ! -e "$WORK/none" ] || fail "a failed extract left a file"

run extract "$WORK/fx/album.alb" XML
expect_code 2 "extract without OUT"
finish
