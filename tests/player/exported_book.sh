#!/usr/bin/env bash
# The whole road of the page-flip book: `vtl preview` writes an album's pages
# and data beside the player the build laid out, and the player plays that
# book in Chromium (every page picture loads, pages turn both ways).
#   $1 vtl  $2 fixture maker  $3 node  $4 the player's test script
#   $5 the application folder  $6 the folder for screenshots
set -u
VTL=$1 MAKE_FIXTURES=$2 NODE=$3 PLAYER_TEST=$4 APP=$5 OUT=$6
[ -x /usr/bin/chromium ] || { echo "SKIP: no /usr/bin/chromium (scripts/setup installs it)"; exit 77; }
[ -f "$APP/Data/flash/Book.html" ] || { echo "FAIL: the build laid out no player in $APP/Data/flash"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VTL_TEMP_FOLDER="$WORK" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$WORK/fx"
"$MAKE_FIXTURES" "$WORK/fx" >/dev/null || { echo "FAIL: fixtures"; exit 1; }
# The fixture album, with the application folder that holds the real player.
"$VTL" --app-folder "$APP" preview "$WORK/fx/album/旅行相册.alb" --out "$WORK/book" >/dev/null ||
  { echo "FAIL: vtl preview ended with $?"; exit 1; }
exec "$NODE" --test-name-pattern="already exported" "$PLAYER_TEST" --player "$APP/Data/flash" \
  --out "$OUT" "$WORK/book"
