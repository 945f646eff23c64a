#!/usr/bin/env bash
# Help on every command, clear errors on bad usage, and the application folder.
. "$(dirname "$0")/lib.bash"

run --help
expect_code 0 "--help"
for command in tree inspect extract install-tpk; do
  expect_out "  $command" "--help lists $command"
done
for command in tree inspect extract install-tpk; do
  run "$command" --help
  expect_code 0 "$command --help"
  expect_out "usage: vtl $command" "$command --help"
done

run no-such-command
expect_code 2 "unknown command"
expect_one_error_line "unknown command"

run --app-folder
expect_code 2 "--app-folder without a folder"

# The option spellings the commands have always taken, and the one line each
# refuses others with: exit code | stderr | arguments.
while IFS='|' read -r want_code want_err line; do
  eval "set -- $line"
  run "$@"
  expect_code "$want_code" "vtl $line"
  if [ -n "$want_err" ]; then
    expect_err "$want_err" "vtl $line"
    expect_one_error_line "vtl $line"
  fi
done <<'CASES'
0||--app-folder="$VTL_APP_FOLDER" -y tree
0||--help --no-such-option
2|vtl: unknown option --no-such-option (see vtl --help)|--no-such-option --help
2|vtl: unknown option -- (see vtl --help)|-- tree
2|vtl: unknown option - (see vtl --help)|- tree
2|vtl: unknown option -yh (see vtl --help)|-yh tree
2|vtl new: unknown option --product=9001 (see vtl new --help)|new --product=9001 --name x
2|vtl new: unknown option --product (see vtl new --help)|new --name x --product
2|vtl wordart: --text needs a value (see vtl wordart --help)|wordart --text
2|vtl wordart: unexpected --no-such=1 (see vtl wordart --help)|wordart --no-such=1 --text a --out x.png
2|vtl wordart: expected --text T and --out FILE.png (see vtl wordart --help)|wordart --text=a --out=
2|vtl render: expected ALBUM.alb --out DIR (see vtl render --help)|render a.alb b.alb --out x
2|vtl render: expected ALBUM.alb --out DIR (see vtl render --help)|render a.alb --out
1|vtl render: --size must be preview or print, not huge|render a.alb --out=x --size=huge
1|vtl add-spread: no-such.alb: not an album file|add-spread no-such.alb -1
2|vtl delete-spread: expected ALBUM.alb K (see vtl delete-spread --help)|delete-spread a.alb -y
CASES

run tree
expect_code 0 "tree"
for folder in "Data/template/" "Data/Album/" "Data/Thumb/" "Data/flash/" "Data/ScreenSaver/" "My Albums/" "Upload/"; do
  expect_out "$folder" "tree shows $folder"
  [ -d "$VTL_APP_FOLDER/$folder" ] || fail "tree did not lay out $folder"
done
finish
