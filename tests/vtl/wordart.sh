#!/usr/bin/env bash
# `vtl wordart`: every style writes a PNG of the text, options change what
# is drawn, and bad usage or a text that cannot be laid out is refused.
. "$(dirname "$0")/lib.bash"

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
is_png() { [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

mkdir -p "$WORK/art"
for style in 0 1 2 3 4 5 6 7; do
  out="$WORK/art/style$style.png"
  run wordart --text vantorel --style "$style" --out "$out"
  expect_code 0 "style $style"
  is_png "$out" || fail "style $style: $out is not a PNG"
  read -r w h < <(png_size "$out")
  expect_out "$out ${w}x${h}" "style $style prints its size"
  [ "$w" -gt 100 ] && [ "$h" -gt 20 ] || fail "style $style: ${w}x${h} is too small for the text"
done
cmp -s "$WORK/art/style0.png" "$WORK/art/style4.png" && fail "style 4 draws the same as style 0"
[ "$(ls "$WORK/art" | wc -l)" -eq 8 ] || fail "files besides the eight pictures: $(ls "$WORK/art")"

# Options: an outline widens the picture, two lines make it taller, a
# colour and the alignment change the pixels, sizes scale it.
run wordart --text vantorel --size 40 --out "$WORK/plain.png"
expect_code 0 "plain"
read -r pw ph < <(png_size "$WORK/plain.png")
run wordart --text vantorel --size 40 --outline 255,0,0 --outline-width 8 --out "$WORK/outlined.png"
expect_code 0 "outline"
read -r ow oh < <(png_size "$WORK/outlined.png")
[ "$ow" -ge $((pw + 6)) ] && [ "$oh" -ge $((ph + 6)) ] || fail "outline: ${ow}x${oh} not wider than ${pw}x${ph}"
run wordart --text $'vantorel\nvantorel' --size 40 --out "$WORK/two.png"
expect_code 0 "two lines"
read -r tw th < <(png_size "$WORK/two.png")
[ "$th" -gt $((ph * 3 / 2)) ] || fail "two lines: height $th not taller than one line's $ph"
run wordart --text vantorel --size 40 --fill '#ff0000' --out "$WORK/red.png"
expect_code 0 "fill"
cmp -s "$WORK/plain.png" "$WORK/red.png" && fail "--fill changed nothing"
run wordart --text vantorel --size 80 --out "$WORK/big.png"
read -r bw bh < <(png_size "$WORK/big.png")
[ "$bw" -gt $((pw * 3 / 2)) ] || fail "--size 80: width $bw not larger than $pw"
for align in left right center fit; do
  run wordart --text $'vantorel\nab' --style 0 --align "$align" --out "$WORK/align-$align.png"
  expect_code 0 "--align $align"
done
cmp -s "$WORK/align-left.png" "$WORK/align-right.png" && fail "--align left and right draw alike"

# Bad usage: exit 2 with one line.
for args in "--style 2 --out $WORK/x.png" "--text a" "--text a --style 8 --out $WORK/x.png" \
            "--text a --fill nocolour --out $WORK/x.png" "--text a --size 0 --out $WORK/x.png" \
            "--text a --outline-width 3 --out $WORK/x.png" "--text a --align middle --out $WORK/x.png" \
            "--text a --out $WORK/x.png --bogus"; do
  # shellcheck disable=SC2086
  run wordart $args
  expect_code 2 "wordart $args"
  expect_one_error_line "wordart $args"
done
[ -e "$WORK/x.png" ] && fail "bad usage wrote a file"

# Texts that cannot be laid out: the word art's own messages, exit 1.
run wordart --text $'\r\n' --out "$WORK/x.png"
expect_code 1 "empty text"
expect_err "The display text is not set" "empty text"
run wordart --text "   " --out "$WORK/x.png"
expect_code 1 "blank text"
expect_one_error_line "blank text"
run wordart --text vantorel --font "No Such Family" --out "$WORK/x.png"
expect_code 1 "unknown font"
expect_err "Not able to process the chosen font" "unknown font"
run wordart --text vantorel --out "$WORK/no/such/folder/x.png"
expect_code 1 "unwritable output"
expect_err "cannot be written" "unwritable output"
[ -e "$WORK/x.png" ] && fail "a failed command wrote a file"

run wordart --help
expect_code 0 "wordart --help"
expect_out "usage: vtl wordart" "wordart --help"
finish
