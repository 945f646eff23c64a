#!/usr/bin/env bash
# `vtl install-tpk` installs into the chosen application folder and reports.
. "$(dirname "$0")/lib.bash"
make_fixtures

run --app-folder "$WORK/other" install-tpk "$WORK/fx/package.TPK"
expect_code 0 "install-tpk"
expect_out "installed product 7002 (size class 1)" "install-tpk"
expect_err "沐朗乐相册书模版安装成功！" "install-tpk message"
for f in "Data/template/t-one.tpt" "Data/template/t-two.tpt" "Data/Album/7002.abm"; do
  [ -f "$WORK/other/$f" ] || fail "install-tpk did not write $f"
done
[ ! -e "$VTL_APP_FOLDER" ] || fail "--app-folder was not used"

run --app-folder "$WORK/other" inspect "$WORK/other/Data/Album/7002.abm"
expect_code 0 "the installed product album file is an album file"
expect_out "方册 20 页" "installed product album file"

size=$(stat -c %s "$WORK/fx/package.TPK")
head -c 5 "$WORK/fx/package.TPK" >"$WORK/bad.TPK"
run install-tpk "$WORK/bad.TPK"
expect_code 1 "install-tpk of a damaged package"
expect_err "无法安装相册模版，请重新下载模版文件后再试" "install-tpk failure message"

run install-tpk "$WORK/missing.TPK"
expect_code 1 "install-tpk of a missing file"
finish
