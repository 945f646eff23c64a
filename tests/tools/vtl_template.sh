#!/usr/bin/env bash
# vtl-template as a whole process: templates and a product built from sources,
# then looked at with vtl (inspect, install-tpk, apply-template on an album).
# $1 vtl-template, $2 vtl, $3 the fixture maker of the vtl tests.
TOOL=$1
. "$(dirname "$0")/../vtl/lib.bash" "$2" "$3"
make_fixtures
SRC="$WORK/src"
OUT="$WORK/built"
mkdir -p "$SRC/templates" "$SRC/products"

tool() {
  "$TOOL" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt" </dev/null
  code=$?
  cp "$WORK/out.txt" "$WORK/out"
  cp "$WORK/err.txt" "$WORK/err"
}

cat >"$SRC/templates/T-back.tpl" <<'TPL'
name 封底
size landscape
background colour 245,242,235
[photo]
rect 110 70 80 60
border 1.5 255,255,255
[text]
rect 60 180 180 12
text 我们的相册
size 12
align centre
TPL
cat >"$SRC/templates/T-front.tpl" <<'TPL'
name 封面 标题
size landscape
background gradient 255,255,255 236,232,224
[photo]
rect 30 25 241 140
shadow 1.5
[text]
rect 30 175 241 20
text 夏天的旅行
font Noto Serif CJK SC
size 28
colour 80,70,60
align centre
TPL
cat >"$SRC/templates/T-two.tpl" <<'TPL'
name 双图
size landscape
background paper 248,245,238
[shape]
shape line
rect 15 18 271 0
stroke 0.4 190,180,165
[photo]
rect 15 25 133 180
[photo]
rect 153 25 133 180
TPL
cat >"$SRC/products/4001.product" <<'PRODUCT'
id           4001
name         测试横册
size         landscape
spreads      5
min-spreads  4
max-spreads  20
photos       12
cover        T-back T-front
flyleaf      T-two
spread       T-two T-two
PRODUCT

# Templates.
for id in T-back T-front T-two; do
  tool build "$SRC/templates/$id.tpl" "$OUT/Data/template/$id.tpt" --depfile "$WORK/$id.d"
  expect_code 0 "build $id"
  run inspect "$OUT/Data/template/$id.tpt"
  expect_code 0 "inspect $id"
  expect_out "format: template" "inspect $id"
  expect_out "version: 3" "inspect $id"
done
run inspect "$OUT/Data/template/T-two.tpt"
expect_out "frameCount: 2" "T-two has two photo frames"
expect_out "name: 双图" "T-two keeps its name"
grep -qF "$SRC/templates/T-two.tpl" "$WORK/T-two.d" || fail "the depfile names the source"

# The product: package and product album file.
tool product "$SRC/products/4001.product" "$OUT/Data/template" "$OUT/4001.TPK" "$OUT/Data/Album/4001.abm"
expect_code 0 "product"
run inspect "$OUT/4001.TPK"
expect_code 0 "inspect the package"
expect_out "kind: template package" "inspect the package"
expect_out "name: T-front" "the package holds the front cover"
run inspect "$OUT/Data/Album/4001.abm"
expect_code 0 "inspect the product album file"
expect_out "format: album" "inspect the product album file"
expect_out "Size: 0" "product size class"
expect_out "PageCount: 5" "product spreads"
expect_out "PhotoCount: 12" "product photos"
expect_out "TemplateRight: T-front" "product cover"

# The package installs with the program's own command.
run --app-folder "$WORK/app2" install-tpk "$OUT/4001.TPK"
expect_code 0 "install-tpk"
expect_out "installed product 4001 (size class 0)" "install-tpk"
cmp -s "$WORK/app2/Data/Album/4001.abm" "$OUT/Data/Album/4001.abm" ||
  fail "the installed product album file differs from the built one"

# A built template lays out on a spread of an album.
ALBUM="$WORK/fx/album/旅行相册.alb"
run apply-template "$ALBUM" 2 1 "$OUT/Data/template/T-two.tpt"
expect_code 0 "apply-template"
[ ! -s "$WORK/err" ] || fail "apply-template said: $(cat "$WORK/err")"
run render "$ALBUM" --out "$WORK/render"
expect_code 0 "render the album with the template applied"
[ -s "$WORK/render/spread-02.jpg" ] || fail "no render of the spread"

# Errors name the file and the line; nothing is written.
printf 'name 坏\nsize landscape\n[photo]\nrect 2 30 100 100\n' >"$SRC/templates/T-bad.tpl"
tool build "$SRC/templates/T-bad.tpl" "$OUT/Data/template/T-bad.tpt"
expect_code 1 "a frame in the fold band"
expect_err "T-bad.tpl:3: the photo frame" "the error names the line"
expect_one_error_line "a frame in the fold band"
[ ! -e "$OUT/Data/template/T-bad.tpt" ] || fail "a bad source wrote a template"
printf 'id 4002\nname x\n' >"$SRC/products/4002.product"
tool product "$SRC/products/4002.product" "$OUT/Data/template" "$OUT/4002.TPK" "$OUT/4002.abm"
expect_code 1 "an incomplete product"
expect_err "the product has no \"size\"" "an incomplete product"
tool check "$SRC/templates/T-two.tpl" "$SRC/templates/T-bad.tpl"
expect_code 1 "check"
expect_out "1 of 2 sources are sound" "check"
tool build "$SRC/templates/T-two.tpl"
expect_code 2 "build without a target"
expect_err "usage: vtl-template" "usage"

# Mock-ups and a contact sheet.
tool mockups "$OUT/Data/Thumb"
expect_code 0 "mockups"
for n in 0 1 2; do
  run inspect "$OUT/Data/Thumb/$n.abt"
  expect_code 0 "inspect $n.abt"
  expect_out "FRONT" "$n.abt has a FRONT layer"
done
tool sheet "$OUT/Data/template" "$OUT/sheet.png" --kind 0
expect_code 0 "sheet"
expect_out "3 templates" "sheet"
[ -s "$OUT/sheet.png" ] || fail "no contact sheet"
finish
