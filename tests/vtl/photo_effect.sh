#!/usr/bin/env bash
# `vtl photo-effect`: every tool writes a picture of the photo's size, the
# options change what is drawn as they say, bad usage and unreadable photos
# are refused without writing anything, and the photo itself is never changed.
. "$(dirname "$0")/lib.bash"

make_fixtures
in="$WORK/fx/thumb.jpg"   # 140 x 100
before=$(md5sum <"$in")
picture_size() { "$MAKE_FIXTURES" --picture-size "$1"; }

mkdir -p "$WORK/fx-out"
for tool in $(seq 0 11); do
  out="$WORK/fx-out/tool$tool.jpg"
  run photo-effect "$in" "$out" --tool "$tool"
  expect_code 0 "tool $tool"
  expect_out "$out 140x100" "tool $tool prints its size"
  [ "$(picture_size "$out")" = "jpeg 140x100" ] || fail "tool $tool: $(picture_size "$out")"
done
cmp -s "$WORK/fx-out/tool0.jpg" "$WORK/fx-out/tool1.jpg" && fail "black and white and old photo draw alike"
[ "$(ls "$WORK/fx-out" | wc -l)" -eq 12 ] || fail "files besides the twelve pictures: $(ls "$WORK/fx-out")"

# Two tools at strength 0 and the basic adjustment at its initial settings
# all give the photo back unchanged, so their PNGs are the same bytes.
run photo-effect "$in" "$WORK/bw0.png" --tool 0 --strength 0
expect_code 0 "black and white at strength 0"
run photo-effect "$in" "$WORK/overlay0.png" --tool 6 --strength 0 --color 255,0,0
expect_code 0 "overlay at strength 0"
run photo-effect "$in" "$WORK/plain.png" --tool 10
expect_code 0 "basic adjustment, initial settings"
cmp -s "$WORK/bw0.png" "$WORK/overlay0.png" || fail "strength 0 of two tools differs"
cmp -s "$WORK/bw0.png" "$WORK/plain.png" || fail "strength 0 differs from the initial basic adjustment"
run photo-effect "$in" "$WORK/overlay.png" --tool 6 --strength 60 --color '#00ff00'
cmp -s "$WORK/overlay.png" "$WORK/plain.png" && fail "--color at strength 60 changed nothing"

# Mirror and flip twice give the photo back.
run photo-effect "$in" "$WORK/once.png" --tool 10 --mirror --flip
expect_code 0 "mirror and flip"
cmp -s "$WORK/once.png" "$WORK/plain.png" && fail "--mirror --flip changed nothing"
run photo-effect "$WORK/once.png" "$WORK/twice.png" --tool 10 --mirror --flip
expect_code 0 "mirror and flip again"
cmp -s "$WORK/twice.png" "$WORK/plain.png" || fail "mirror and flip twice is not the photo"

# A size at zoom 0.5 is twice the size at zoom 1.
run photo-effect "$in" "$WORK/grain-zoom.png" --tool 2 --strength 3 --zoom 0.5
expect_code 0 "--zoom 0.5"
run photo-effect "$in" "$WORK/grain-6.png" --tool 2 --strength 6
cmp -s "$WORK/grain-zoom.png" "$WORK/grain-6.png" || fail "size 3 at zoom 0.5 is not size 6"
run photo-effect "$in" "$WORK/grain-3.png" --tool 2 --strength 3
cmp -s "$WORK/grain-zoom.png" "$WORK/grain-3.png" && fail "--zoom changed nothing"

# The studio tones differ.
run photo-effect "$in" "$WORK/tone0.png" --tool 3 --tone 0 --strength 80
run photo-effect "$in" "$WORK/tone2.png" --tool 3 --tone 2 --strength 80
expect_code 0 "--tone"
cmp -s "$WORK/tone0.png" "$WORK/tone2.png" && fail "retro and cool blue draw alike"

# Bad usage: exit 2 with one line, nothing written.
for args in "$in $WORK/x.jpg" "$in --tool 1" "$in $WORK/x.jpg --tool 12" "$in $WORK/x.jpg --tool -1" \
            "$in $WORK/x.jpg --tool 3 --tone 4" "$in $WORK/x.jpg --tool 6 --color nocolour" \
            "$in $WORK/x.jpg --tool 1 --strength 101" "$in $WORK/x.jpg --tool 5 --strength 50" \
            "$in $WORK/x.jpg --tool 10 --strength 5" "$in $WORK/x.jpg --tool 10 --brightness 200" \
            "$in $WORK/x.jpg --tool 10 --skin -1" "$in $WORK/x.bmp --tool 1" \
            "$in $WORK/x.jpg --tool 5 --zoom 0" "$in $WORK/x.jpg --tool 5 --zoom nan" \
            "$in $WORK/x.jpg --tool 1 --bogus" "$in $WORK/x.jpg $WORK/y.jpg --tool 1" "$in $WORK/x.jpg --tool"; do
  # shellcheck disable=SC2086
  run photo-effect $args
  expect_code 2 "photo-effect $args"
  expect_one_error_line "photo-effect $args"
done
[ -e "$WORK/x.jpg" ] || [ -e "$WORK/x.bmp" ] && fail "bad usage wrote a file"

# Photos that cannot be read, a place that cannot be written: exit 1.
run photo-effect "$WORK/missing.jpg" "$WORK/x.jpg" --tool 1
expect_code 1 "missing photo"
expect_err "not a photo that can be read" "missing photo"
printf 'not a picture' >"$WORK/text.jpg"
run photo-effect "$WORK/text.jpg" "$WORK/x.jpg" --tool 1
expect_code 1 "not a picture"
expect_err "not a photo that can be read" "not a picture"
run photo-effect "$in" "$WORK/no/such/folder/x.jpg" --tool 1
expect_code 1 "unwritable output"
expect_err "cannot be written" "unwritable output"
[ -e "$WORK/x.jpg" ] && fail "a failed command wrote a file"

[ "$(md5sum <"$in")" = "$before" ] || fail "the photo itself was changed"

run photo-effect --help
expect_code 0 "photo-effect --help"
expect_out "usage: vtl photo-effect" "photo-effect --help"
finish
