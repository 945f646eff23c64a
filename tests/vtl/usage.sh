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

run tree
expect_code 0 "tree"
for folder in "Data/template/" "Data/Album/" "Data/Thumb/" "Data/flash/" "Data/ScreenSaver/" "My Albums/" "Upload/"; do
  expect_out "$folder" "tree shows $folder"
  [ -d "$VTL_APP_FOLDER/$folder" ] || fail "tree did not lay out $folder"
done
finish
