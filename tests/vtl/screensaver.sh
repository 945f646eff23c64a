#!/usr/bin/env bash
# `vtl screensaver`: the screensaver folder of the application folder, its
# program written once, the five settings, and the hand-over to XScreenSaver
# in a home folder of the test's own (its list edited in one line, its
# settings window started through VTL_DESKTOP_LOG); --no-install; refusals.
. "$(dirname "$0")/lib.bash"
make_fixtures
ALBUM="$WORK/fx/album/旅行相册.alb"
SAVER="$VTL_APP_FOLDER/Data/ScreenSaver"
PROGRAM="$SAVER/vantorel.scr"
INI="$XDG_CONFIG_HOME/Folimora/FlashSaver.ini"
export HOME="$WORK/home" VTL_DESKTOP_LOG="$WORK/desktop.log"
mkdir -p "$HOME" "$WORK/bin"

mkdir -p "$VTL_APP_FOLDER/Data/flash" "$SAVER/player"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$WORK/viewer-args" >"$VTL_APP_FOLDER/Data/flash/Viewer"
chmod 755 "$VTL_APP_FOLDER/Data/flash/Viewer"
echo '<html>screen</html>' >"$SAVER/Screen.html"
echo 'player();' >"$SAVER/player/player.js"

run screensaver --help
expect_code 0 "screensaver --help"
expect_out "usage: vtl screensaver" "screensaver --help"
run screensaver
expect_code 2 "screensaver without an album"
expect_one_error_line "screensaver without an album"
run screensaver "$WORK/gone.alb"
expect_code 1 "screensaver of a missing album"
expect_one_error_line "screensaver of a missing album"
mv "$SAVER/Screen.html" "$WORK/Screen.html"
run screensaver "$ALBUM"
expect_code 1 "screensaver without its player face"
expect_err "找不到屏保播放器文件：$SAVER/Screen.html" "screensaver without its player face"
expect_one_error_line "screensaver without its player face"
[ -z "$(ls "$SAVER" | grep -v player)" ] || fail "a refused screensaver wrote: $(ls "$SAVER")"
mv "$WORK/Screen.html" "$SAVER/Screen.html"

# No ~/.xscreensaver: none is made, and the message says how to start it.
run screensaver "$ALBUM"
expect_code 0 "screensaver"
[ "$(cat "$WORK/out")" = "$PROGRAM" ] || fail "screensaver: stdout is not the program: $(cat "$WORK/out")"
expect_err "正在制作屏保，请稍候..." "screensaver: the caption"
expect_err "屏保已保存在：$PROGRAM" "screensaver: how to start it"
[ ! -e "$HOME/.xscreensaver" ] || fail "screensaver made a ~/.xscreensaver"
[ -x "$PROGRAM" ] || fail "screensaver: the program is not executable"
[ -f "$SAVER/Photo/pagedata.xml" ] || fail "screensaver: no Photo/pagedata.xml"
[ ! -e "$VTL_DESKTOP_LOG" ] || fail "screensaver started something: $(cat "$VTL_DESKTOP_LOG")"
# The program starts the Viewer for this folder, arguments passed on as they are.
"$PROGRAM" --root "two words" || fail "the screensaver program did not run"
[ "$(cat "$WORK/viewer-args")" = "$(printf '%s\n' --screensaver "$SAVER" --root 'two words')" ] ||
  fail "the screensaver program passed: $(cat "$WORK/viewer-args")"

# The five settings.
while IFS='|' read -r key value; do
  grep -qxF "$key=$value"$'\r' "$INI" || fail "settings: no $key=$value in $(cat "$INI")"
done <<SETTINGS
Anim|$SAVER/Screen.html
BackColor|0
ShowCursor|0
EmbededSwf|0
Quality|Best
SETTINGS
grep -qxF $'[File]\r' "$INI" && grep -qxF $'[Option]\r' "$INI" || fail "settings: sections"

# With XScreenSaver set up and its settings program on PATH.
printf 'mode:\t\trandom\nprograms:\t\t\\\n\t\tmaze -root\t\\n\\\n\t\tsuperquadrics -root\t\\n\\\n\n\npointerHysteresis:\t10\n' >"$HOME/.xscreensaver"
cp "$HOME/.xscreensaver" "$WORK/xscreensaver.before"
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/xscreensaver-settings"
chmod 755 "$WORK/bin/xscreensaver-settings"
echo "# changed by the user" >>"$PROGRAM"
program_bytes=$(md5sum <"$PROGRAM")
old_pages=$(ls "$SAVER/Photo")
sed -i 's/^Quality=.*/Quality=Low\r/' "$INI"
PATH="$WORK/bin:$PATH" run screensaver "$ALBUM"
expect_code 0 "screensaver with XScreenSaver"
[ "$(md5sum <"$PROGRAM")" = "$program_bytes" ] || fail "screensaver: the program was written again"
[ "$(ls "$SAVER/Photo")" != "$old_pages" ] || fail "screensaver: the pages were not refreshed"
grep -qxF $'Quality=Best\r' "$INI" || fail "screensaver: the settings were not refreshed"
diff "$WORK/xscreensaver.before" "$HOME/.xscreensaver" >"$WORK/diff"
[ "$(grep -c '^[<>]' "$WORK/diff")" -eq 1 ] || fail "~/.xscreensaver: not one line added: $(cat "$WORK/diff")"
grep -qF "> "$'\t\t\t\t'"\"Folimora\"  '$PROGRAM'" "$WORK/diff" || fail "~/.xscreensaver: $(cat "$WORK/diff")"
[ "$(cat "$VTL_DESKTOP_LOG")" = "$(printf 'start\t%s' "$WORK/bin/xscreensaver-settings")" ] ||
  fail "screensaver: the settings window was not started: $(cat "$VTL_DESKTOP_LOG")"
expect_err "屏保已加入 XScreenSaver 的屏保列表" "screensaver with XScreenSaver: the message"

# Again: listed once; with --no-install nothing of the desktop is touched.
cp "$HOME/.xscreensaver" "$WORK/xscreensaver.once"
PATH="$WORK/bin:$PATH" run screensaver "$ALBUM"
expect_code 0 "screensaver again"
cmp -s "$HOME/.xscreensaver" "$WORK/xscreensaver.once" || fail "screensaver again: the list changed"
rm "$VTL_DESKTOP_LOG"
PATH="$WORK/bin:$PATH" run screensaver "$ALBUM" --no-install
expect_code 0 "screensaver --no-install"
[ ! -e "$VTL_DESKTOP_LOG" ] || fail "--no-install started: $(cat "$VTL_DESKTOP_LOG")"
grep -qF '[提示]' "$WORK/err" && fail "--no-install told: $(cat "$WORK/err")"
finish
