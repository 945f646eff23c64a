#!/usr/bin/env bash
# `vtl inspect` describes every kind of container and gives one error line for
# a damaged copy of each.
. "$(dirname "$0")/lib.bash"
make_fixtures

check() {  # file, then texts its description must hold
  local file=$1; shift
  run inspect "$WORK/fx/$file"
  expect_code 0 "inspect $file"
  for text in "$@"; do expect_out "$text" "inspect $file"; done
  run inspect --json "$WORK/fx/$file"
  expect_code 0 "inspect --json $file"
  head -c1 "$WORK/out" | grep -q '{' || fail "inspect --json $file: not a JSON object"
}

check album.alb "album file" "我的旅行" "<AlbumWidth>681</AlbumWidth>"
check page.pag "page file" "VANTORELALBUM" "FILE=海边.jpg" "Margin" "PENCOLOR"
check template.tpt "template file" "t-two" "FILE=海边.jpg"
check deco.MRS "resource container" "deco-0001"
check package.TPK "template package" "t-one" "t-two" "7002"
check mockup.abt "layered image" "Margin"

# Damaged copies: cut in the middle, and with the magic changed.
for file in album.alb page.pag template.tpt deco.MRS package.TPK mockup.abt; do
  size=$(stat -c %s "$WORK/fx/$file")
  head -c $((size / 2)) "$WORK/fx/$file" >"$WORK/cut-$file"
  run inspect "$WORK/cut-$file"
  expect_code 1 "inspect of half of $file"
  expect_one_error_line "inspect of half of $file"

  { printf 'XXXX'; tail -c +5 "$WORK/fx/$file"; } >"$WORK/magic-$file"
  run inspect "$WORK/magic-$file"
  expect_code 1 "inspect of $file with another magic"
  expect_one_error_line "inspect of $file with another magic"
done

run inspect "$WORK/no-such-file"
expect_code 1 "inspect of a missing file"
expect_err "no such file" "inspect of a missing file"

: >"$WORK/empty"
run inspect "$WORK/empty"
expect_code 1 "inspect of an empty file"
expect_one_error_line "inspect of an empty file"
finish
