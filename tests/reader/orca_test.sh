#!/bin/bash
# A game of problem 1 played by keys under the real screen reader, and what it speaks and puts on
# the braille line.
#
# Starts, all private to this run: an X server (Xvfb, display number of its own choosing), a
# D-Bus session bus (which starts the AT-SPI bus when Orca asks for it), Orca with fresh settings
# (speech through speech-dispatcher's dummy module: no sound device needed) and the game with
# accessibility on. Keys go through X's XTEST extension (xdotool); what Orca speaks is read from
# its debug file, lines "SPEECH OUTPUT: '…'", and what it puts on the braille line from the lines
# "BRAILLE LINE: '…'", which Orca writes with no display attached. After each key the run waits for
# the speech and the braille the key must bring, and fails with both when they do not come. Every
# line that shows a board cell or the answer button must show it as it is (or, during the key that
# changes it, as it was just before): a braille reader has nothing else to go by.
#
# Orca's braille goes to a real brltty (its virtual display driver, default text table), and a
# display of this run, 40 cells, records the dots brltty shows. The lines of the controls the
# player reaches, the answer button shown and hidden included, must all feel different: with a
# table that has no kanji, not only in length.
#
# From Qt 6.8 on, the game leaves out news that the focused control's new name already tells,
# which Qt 6.8 sends to the reader and the reader speaks (a kanji placed on the focused cell, the
# answer shown or hidden from its button); before, the news says it, and the braille line shows the
# new name.
#
# Usage: orca_test.sh path/to/norvane path/to/norvane-replay QT_VERSION
set -uo pipefail

game=$1
replay=$2
renames_spoken=0
[ "$(printf '%s\n' 6.8 "$3" | sort -V | head -1)" = 6.8 ] && renames_spoken=1
step_seconds=${NORVANE_ORCA_STEP_SECONDS:-15}

work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-orca.XXXXXX")
log=$work/orca.log

# Every process this run starts, and every process those start in turn (the AT-SPI bus, its
# registry, speech-dispatcher and its module), carries this variable: at the end exactly those
# are ended, by their process ids.
export NORVANE_ORCA_RUN=$work
started() {
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$pid" = $$ ] && continue
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "NORVANE_ORCA_RUN=$work"; then
            echo "$pid"
        fi
    done
}
cleanup() {
    local pids
    pids=$(started)
    [ -n "$pids" ] && kill $pids 2>/dev/null
    for _ in $(seq 30); do
        pids=$(started)
        [ -z "$pids" ] && break
        sleep 0.1
    done
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
    if [ -n "${keep:-}" ]; then
        echo "kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
[ -n "${NORVANE_ORCA_KEEP:-}" ] && keep=1

# What Orca spoke (from byte $1 of its debug file on), one utterance a line, without the voice
# Orca notes after it.
transcript() {
    tail -c +$((${1:-0} + 1)) "$log" 2>/dev/null | grep -a "SPEECH OUTPUT: '" |
        sed "s/^.*SPEECH OUTPUT: '//;s/' *{.*$//;s/'$//"
}
# What Orca put on the braille line (from byte $1 on), one line a line.
braille() {
    tail -c +$((${1:-0} + 1)) "$log" 2>/dev/null | grep -a "BRAILLE LINE:  '" |
        sed "s/^.*BRAILLE LINE:  '//;s/'$//"
}
fail() {
    echo "FAIL: $*" >&2
    echo "--- what Orca spoke:" >&2
    transcript >&2
    echo "--- what Orca put on the braille line:" >&2
    braille >&2
    if [ -s "$work/controls" ]; then
        echo "--- the controls' lines on the braille display:" >&2
        sort -u "$work/controls" >&2
    fi
    echo "--- the game's output:" >&2
    cat "$work/game.log" >&2
    keep=1
    exit 1
}

# Orca will not start while another process named orca runs (it would end that one with
# --replace, which this test never does): wait for it to end, then give up.
for _ in $(seq 60); do
    others=$(pgrep -x orca) || break
    sleep 1
done
if others=$(pgrep -x orca); then
    echo "FAIL: another Orca runs (process $others); Orca refuses to start beside it" >&2
    exit 1
fi

mkdir -p "$work"/{home,config/speech-dispatcher,data/orca,cache,runtime}
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
# Nothing of the desktop's: settings in memory, the C locale for programs, and Orca's own
# messages in Japanese, as a Japanese player hears them.
export GSETTINGS_BACKEND=memory LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=ja
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS BRLAPI_HOST BRLAPI_AUTH
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
for _ in $(seq 100); do
    [ -s "$work/bus" ] && break
    sleep 0.1
done
[ -s "$work/bus" ] || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")

# speech-dispatcher, started by Orca, speaks through its dummy module only.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$work"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF
# Orca writes its debug file block-buffered: made line-buffered, each utterance shows at once.
# The debug file also describes every object of every event, asking the game for it over the
# bus, which a player's Orca does not do: left out, Orca keeps a player's pace.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
from orca import debug
debug.debugFile.reconfigure(line_buffering=True)
debug.getAccessibleDetails = lambda *args, **kwargs: ""
EOF

# brltty with its virtual display driver, and that display played by a small client of this run:
# a 40-cell line that records every line of dots brltty shows it ("Braille 1|12|…") with the text
# behind them ("Visual …"), as a braille reader would feel them. brltty keeps its default text
# table and hands its BrlAPI to Orca on a socket number of its own.
brlapi=40
while [ -e "/var/lib/BrlAPI/$brlapi" ]; do brlapi=$((brlapi + 1)); done
mkdir -p "$work/brltty"
PATH=$PATH:/usr/sbin:/sbin brltty -n -e -q -f /dev/null -F /dev/null -W "$work/brltty" \
    -U "$work/brltty" -b vr -d "server:$work/brltty.sock" -x no -s no \
    -A "host=:$brlapi,auth=none" >"$work/brltty.log" 2>&1 &
/usr/bin/python3 - "$work/brltty.sock" "$work/cells" <<'EOF' &
import socket, sys, time
display = socket.socket(socket.AF_UNIX)
for _ in range(100):
    try:
        display.connect(sys.argv[1])
        break
    except OSError:
        time.sleep(0.1)
display.sendall(b"cells 40\n")
with open(sys.argv[2], "wb", buffering=0) as out:
    while data := display.recv(4096):
        out.write(data)
EOF
for _ in $(seq 100); do
    grep -q "^Braille" "$work/cells" 2>/dev/null && break
    sleep 0.1
done
grep -q "^Braille" "$work/cells" 2>/dev/null || fail "brltty did not start: $(cat "$work/brltty.log")"
export BRLAPI_HOST=:$brlapi

orca --debug-file "$log" >"$work/orca.out" 2>&1 &
for _ in $(seq 200); do
    grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "SPEECH OUTPUT" "$log" 2>/dev/null || fail "Orca did not start: $(cat "$work/orca.out")"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$game" >"$work/game.log" 2>&1 &
# No window manager: the window gets the keyboard focus the way one would give it.
xdotool search --sync --onlyvisible --name Norvane windowfocus --sync ||
    fail "the game's window did not appear"

# expect TEXT...: waits until Orca has spoken each TEXT (a fixed string) and put it on the braille
# line, in any order, since the last mark; "speech:TEXT" is only spoken, "braille:TEXT" only shown.
# Fails with both when one is missing after the step's time.
mark=0
heard_since_mark() {
    transcript "$mark"
}
shown_since_mark() {
    braille "$mark"
}
set_mark() {
    mark=$(stat -c %s "$log")
    cells_mark=$(stat -c %s "$work/cells")
}
# What the display showed since the mark, one line a line: the text, a tab, and the dots
# ("1|12|…") without the blank cells after the end. brltty sends no dots when they stay the same,
# only the text: such a line has the dots of the line before.
cells_mark=0
felt_since_mark() {
    LC_ALL=C awk -v from="$cells_mark" '
        function put() { if (text != "" && at >= from) print text "\t" dots; text = "" }
        /^Visual "/ { put(); text = $0; sub(/^Visual "/, "", text); sub(/ *"$/, "", text); at = pos }
        /^Braille "/ { dots = $0; sub(/^Braille "/, "", dots); sub(/[| ]*"$/, "", dots) }
        { pos += length($0) + 1 }
        END { put() }' "$work/cells"
}
# felt TEXT: waits until the display has shown a line with TEXT since the mark, and keeps the last
# such line as the line of a control the player reached.
felt() {
    local deadline=$((SECONDS + step_seconds))
    until felt_since_mark | grep -qF -- "$1"; do
        [ $SECONDS -ge $deadline ] && fail "the braille display did not show \"$1\""
        sleep 0.05
    done
    sleep 0.1 # the dots follow the text
    felt_since_mark | grep -F -- "$1" | tail -1 >>"$work/controls"
}
expect() {
    local text deadline=$((SECONDS + step_seconds))
    for text in "$@"; do
        if [ "${text#braille:}" = "$text" ]; then
            until heard_since_mark | grep -qF -- "${text#speech:}"; do
                [ $SECONDS -ge $deadline ] && fail "Orca did not say \"${text#speech:}\""
                sleep 0.05
            done
        fi
        if [ "${text#speech:}" = "$text" ]; then
            until shown_since_mark | grep -qF -- "${text#braille:}"; do
                [ $SECONDS -ge $deadline ] &&
                    fail "Orca did not put \"${text#braille:}\" on the braille line"
                sleep 0.05
            done
        fi
    done
}

# What each cell shows as a reader is told it ("空き", or "8番の説" for tile 7), and the answer
# button's state; `was_cell`/`was` and `was_answer` hold what changed during the current key.
kanji=(學 而 時 習 之 不 亦 説 乎)
named() { echo "$(($1 + 1))番の${kanji[$1]}"; }
content=()
for cell in $(seq 0 80); do content[$cell]=空き; done
answer="表示 OFF"
was_cell=-1 was= was_answer=
# Fails when a braille line since the mark shows a cell or the answer button otherwise than it is,
# or was before the current key changed it.
check_lines() {
    local line cell
    while IFS= read -r line; do
        if [[ $line =~ 盤\ ([0-9])行目\ ([0-9])列目：([^ ]+) ]]; then
            cell=$(((BASH_REMATCH[1] - 1) * 9 + BASH_REMATCH[2] - 1))
            [ "${BASH_REMATCH[3]}" = "${content[$cell]}" ] ||
                { [ $cell -eq $was_cell ] && [ "${BASH_REMATCH[3]}" = "$was" ]; } ||
                fail "the braille line shows a stale cell (it holds ${content[$cell]}): $line"
        fi
        if [[ $line =~ 解答を見る（([^）]+)） ]]; then
            [ "${BASH_REMATCH[1]}" = "$answer" ] || [ "${BASH_REMATCH[1]}" = "$was_answer" ] ||
                fail "the braille line shows a stale answer button ($answer): $line"
        fi
    done < <(shown_since_mark)
    was_cell=-1 was= was_answer=
}
# key KEY TEXT...: presses KEY, then expects each TEXT. The slowest answer is kept.
slowest=0
key() {
    local k=$1 start took
    shift
    set_mark
    start=${EPOCHREALTIME/./}
    xdotool key "$k"
    expect "$@"
    check_lines
    took=$(((${EPOCHREALTIME/./} - start) / 1000))
    [ $took -gt $slowest ] && slowest=$took && slowest_key="$k → $*"
    case $k in
    Tab | shift+Tab | Up | Down | Left | Right) felt "$1" ;;
    esac
}

# The solution and the given cells of problem 1, from the rules themselves: tile index per cell,
# and "-" for a cell to fill.
board=$(printf 'setup\ndump\n' | "$replay") || fail "norvane-replay failed"
solution=($(printf '%s\n' "$board" | sed -n 's/^Picture3=//p' | grep -oE ':A[0-9]' | tr -d ':A'))
given=($(printf '%s\n' "$board" | sed -n 's/^Picture1=//p' | grep -oE ':(A[0-9]|-)' | tr -d ':A'))
[ ${#solution[@]} -eq 81 ] && [ ${#given[@]} -eq 81 ] || fail "unreadable board: $board"
place() { echo "$(($1 / 9 + 1))行目 $(($1 % 9 + 1))列目"; }
# What is said and shown when tile $2 is placed on the focused cell $1.
placed() {
    if [ $renames_spoken -eq 1 ]; then
        echo "盤 $(place "$1")：$(named "$2")"
    else
        echo "$(place "$1")に$(named "$2")を置きました"
        echo "braille:盤 $(place "$1")：$(named "$2")"
    fi
}
# toggle TEXT: the answer shown or hidden from its button: its new state, heard as the button's name
# or as the news TEXT.
toggle() {
    was_answer=$answer
    [ "$answer" = "表示 OFF" ] && answer="表示 ON" || answer="表示 OFF"
    if [ $renames_spoken -eq 1 ]; then
        key space "解答を見る（$answer）"
    else
        key space "$1" "braille:解答を見る（$answer）"
    fi
    felt "解答を見る（$answer）"
}
# set_up: the set-up button pressed: the given cells show their kanji, the others are empty.
set_up() {
    for cell in $(seq 0 80); do
        [ "${given[$cell]}" = - ] && content[$cell]=空き || content[$cell]=$(named "${given[$cell]}")
    done
    key space "お手つきは１０回までです。"
}

# The window opens with the focus on the first cell: its name, and the cell hint.
expect "盤 1行目 1列目：空き" "speech:選択した漢字をこのマスに置きます"
felt "盤 1行目 1列目：空き"
# Back round the tab order, to the last boxes and again to the first cell.
key shift+Tab "問題1と2の空白の絵"
key shift+Tab "問題2の漢字 9番の師"
key Tab "問題1と2の空白の絵"
key Tab "盤 1行目 1列目：空き"

key Tab "問題セット"
set_up
for tile in 0 1 2 3; do key Tab "漢字の札 $(named $tile)"; done
key Tab "解答を見る（表示 OFF）"
toggle 解答を表示しました
toggle 解答を隠しました
key Tab "問題番号を1つ増やす（100まで）"
key space "問題番号 2"
key Tab "問題番号を1つ減らす（1まで）"
key space "問題番号 1"
key Tab "問題番号（1〜100）"
key Tab "お手つき回数（10回まで）"
key Tab "経過時間"
# The clock runs on, but the reader does not read it out.
set_mark
sleep 3
[ -z "$(heard_since_mark)" ] || fail "the running clock was read out: $(heard_since_mark)"
key Tab "表紙の絵 Norvane"
key Tab "盤 1行目 2列目"

# Every empty cell in turn, reached by arrows, with one wrong kanji first.
empty=()
for cell in $(seq 0 80); do
    [ "${given[$cell]}" = - ] && empty+=("$cell")
done
last=${empty[-1]}
at=1
chosen=-1
for cell in "${empty[@]}"; do
    while [ $at -ne $cell ]; do
        if [ $((at / 9)) -lt $((cell / 9)) ]; then
            at=$((at + 9)) && arrow=Down
        elif [ $((at % 9)) -lt $((cell % 9)) ]; then
            at=$((at + 1)) && arrow=Right
        elif [ $((at % 9)) -gt $((cell % 9)) ]; then
            at=$((at - 1)) && arrow=Left
        else
            at=$((at - 9)) && arrow=Up
        fi
        key "$arrow" "盤 $(place $at)"
    done
    tile=${solution[$cell]}
    if [ $chosen -eq -1 ]; then
        chosen=$(((tile + 1) % 9))
        key $((chosen + 1)) "選択した漢字：$(named $chosen)"
        key Return "お手つき1回"
    fi
    if [ "$tile" -ne "$chosen" ]; then
        key $((tile + 1)) "選択した漢字：$(named "$tile")"
        chosen=$tile
    fi
    was_cell=$cell was=${content[$cell]}
    content[$cell]=$(named "$tile")
    mapfile -t said < <(placed "$cell" "$tile")
    if [ "$cell" -ne "$last" ]; then
        key Return "${said[@]}"
    else
        # The last empty cell: the completion message with the time.
        key Return "${said[@]}" "正解です。時間は"
    fi
done
completion=$(transcript | grep -F "正解です。時間は" | tail -1)
printf '%s\n' "$completion" | grep -qE '正解です。時間は *[0-9]+: *[0-9]+: *[0-9]+でした。' ||
    fail "the completion message lacks the time: $completion"

# Back to the first cell and the set-up button; ten mistakes on a given cell end the attempt.
while [ $at -ne 0 ]; do
    if [ $((at % 9)) -gt 0 ]; then
        at=$((at - 1)) && arrow=Left
    else
        at=$((at - 9)) && arrow=Up
    fi
    key "$arrow" "盤 $(place $at)"
done
key Tab "問題セット"
set_up
key shift+Tab "盤 1行目 1列目"
for n in 1 2 3 4 5 6 7 8 9; do
    key Return "お手つき${n}回"
done
key Return "お手つき10回" "お手つきを１０回したのでやり直しです。"

# The hint was spoken once, and no answer ever named its kanji.
hints=$(transcript | grep -cF "選択した漢字をこのマスに置きます")
[ "$hints" -eq 1 ] || fail "the cell hint was spoken $hints times"
if transcript | grep -qF "の答え："; then
    fail "an answer overlay's kanji was spoken"
fi
if braille | grep -qF "の答え："; then
    fail "an answer overlay's kanji was shown in braille"
fi

# No two lines of the controls the player reached feel alike. A text table without kanji gives
# every kanji the same cell, so a longer word alone is no difference a braille reader can go by:
# each run of equal cells counts as one cell.
collapsed() {
    awk -F'\t' '{ n = split($2, cell, "|"); c = cell[1]
                   for (i = 2; i <= n; i++) if (cell[i] != cell[i - 1]) c = c "|" cell[i]
                   print c "\t" $1 }'
}
alike=$(sort -u "$work/controls" | sort -t$'\t' -k1,1 -u | collapsed |
    awk -F'\t' '{ n[$1]++; all[$1] = all[$1] (n[$1] > 1 ? " / " : "") $2 }
                 END { for (c in n) if (n[c] > 1) print "  " all[c] }')
[ -z "$alike" ] || fail "controls that feel alike on the braille display:
$alike"

echo "--- what Orca spoke:"
transcript
echo "--- what Orca put on the braille line:"
braille
echo "--- the controls' lines on the braille display:"
sort -u "$work/controls"
echo "slowest answer: $slowest ms ($slowest_key); the whole game took $SECONDS s"
echo "PASS"
