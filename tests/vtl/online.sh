#!/usr/bin/env bash
# `vtl login`, `vtl download` and `vtl update-check` against a stand-in host
# on a loopback port.
. "$(dirname "$0")/lib.bash"
make_fixtures
TEST_HOST="$(dirname "$MAKE_FIXTURES")/vtl_test_host"

# start_host ANSWER: serves $WORK/site; sets HOST_ROOT and HOST_PID.
start_host() {
  rm -f "$WORK/root"
  "$TEST_HOST" "$WORK/site" "$WORK/root" "$1" 60 &
  HOST_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/root" ] && break; sleep 0.1; done
  HOST_ROOT=$(cat "$WORK/root")
  [ -n "$HOST_ROOT" ] || { echo "FAIL: the test host did not start"; exit 1; }
}
stop_host() { kill "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null; }

login() {  # login PASSWORD ARGS...: the password on standard input
  local password=$1; shift
  printf '%s\n' "$password" | timeout 30 "$VTL" login "$@" >"$WORK/out" 2>"$WORK/err"
  code=$?
}

mkdir -p "$WORK/site/template" "$WORK/site/product"
cp "$WORK/fx/template.tpt" "$WORK/site/template/A.tpt"
cp "$WORK/fx/template.tpt" "$WORK/site/template/B.tpt"
cat >"$WORK/site/product/7.xml" <<'XML'
<AlbumInfo><AlbumID>P7</AlbumID><AlbumName>方册</AlbumName><AlbumSize>1</AlbumSize><ALbumPageCount>1</ALbumPageCount>
<TempLates><TempLateINDEX1><TemplateID0>A</TemplateID0><TemplateID1>B</TemplateID1>
<TemplateDownloadUrl0>@ROOT@/template/A.tpt</TemplateDownloadUrl0><TemplateDownloadUrl1>@ROOT@/template/B.tpt</TemplateDownloadUrl1>
</TempLateINDEX1></TempLates></AlbumInfo>
XML
cat >"$WORK/site/product/8.xml" <<'XML'
<AlbumInfo><AlbumID>../P8</AlbumID><ALbumPageCount>0</ALbumPageCount></AlbumInfo>
XML
printf '<root><version>1.3</version><masterupdate>1</masterupdate></root>' >"$WORK/site/softwareconnect.ashx?id=0"

start_host TRUE
login "s3cret" --host "$HOST_ROOT" --user ann --password-stdin
expect_code 0 "login accepted"
expect_out "true" "login accepted"
grep -q "s3cret" "$WORK/out" "$WORK/err" && fail "login printed the password"

run login --host "$HOST_ROOT" --user ann --password s3cret
expect_code 2 "a password on the command line"
expect_err "never given on the command line" "a password on the command line"

run login --host "$HOST_ROOT" --user ann
expect_code 2 "login without a terminal or --password-stdin"

run update-check --host "$HOST_ROOT"
expect_code 0 "update-check"
expect_out "mandatory 1.3" "update-check"

link="vtl://${HOST_ROOT#http://}/product/7.xml"
run download --host "$HOST_ROOT" "$link"
expect_code 0 "download"
expect_out "P7	1	" "download"
for f in Data/template/A.tpt Data/template/B.tpt Data/Album/P7.abm; do
  [ -f "$VTL_APP_FOLDER/$f" ] || fail "download did not write $f"
done
run inspect "$VTL_APP_FOLDER/Data/Album/P7.abm"
expect_code 0 "the downloaded product album file reads"

run download --host "$HOST_ROOT" "vtl://${HOST_ROOT#http://}/product/8.xml"
expect_code 1 "download of a product whose ID is a path"
expect_err "无法下载相册，该检查网络后重试" "refused download"
[ ! -e "$VTL_APP_FOLDER/Data/P8.abm" ] || fail "the refused download wrote outside the album folder"

run download --host "$HOST_ROOT" "vtl://198.51.100.7/product/7.xml"
expect_code 1 "download from another host"
run download --host "$HOST_ROOT" "vtl://"
expect_code 2 "download of the bare prefix"
stop_host

start_host false
login "wrong" --host "$HOST_ROOT" --user ann --password-stdin
expect_code 1 "login refused"
expect_out "false" "login refused"
stop_host

login "pw" --host "$HOST_ROOT" --user ann --password-stdin
expect_code 1 "login to a host that is gone"
run update-check --host "$HOST_ROOT"
expect_code 0 "update-check of a host that is gone"
expect_out "none" "update-check of a host that is gone"
finish
