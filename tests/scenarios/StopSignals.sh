#!/bin/bash
# SIGTERM and SIGINT sent to a running game: it stops within a few seconds the
# way a player's quit does, says why in its log, and exits with 128 + the
# signal's number. A scripted headless run mid-purchase keeps its save whole
# and the purchase pending (the next launch settles it); a headless run without
# a script and a window run (under a virtual X server, when there is one) stop
# as well.
# usage: StopSignals.sh TAVLO WORK
set -eu
TAVLO=$1 WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
echo '{"tutorial": {"skip": true}}' >plain.json
D=data  # the data folder of the case under way
fail() {
    echo "FAIL: $*"
    [ -f $D/tavlo.log ] && tail -n 20 $D/tavlo.log
    exit 1
}
pending() {  # the purchases the save holds as not yet settled
    python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT count(*) FROM save_list_items WHERE key='PENDING_WALLET_CHANGES'\").fetchone()[0])" data/save.db
}
# Waits (at most 60 s) until the file exists, failing if the game ended first.
wait_for() {  # FILE PID
    for _ in $(seq 600); do
        [ -e "$1" ] && return 0
        kill -0 "$2" 2>/dev/null || fail "the game ended before $1 appeared"
        sleep 0.1
    done
    fail "no $1 after 60 s"
}
# Sends the signal to the game and waits for it to end: at most 20 s (a
# frame takes milliseconds, far longer under the sanitizers on a busy machine).
stop() {  # SIGNAL PID: sets RC
    kill -s "$1" "$2"
    for _ in $(seq 200); do
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$2" 2>/dev/null; then
        kill -s KILL "$2"
        fail "still running 20 s after $1"
    fi
    RC=0
    wait "$2" || RC=$?
}
expect_stopped() {  # SIGNAL STATUS
    [ "$RC" = "$2" ] || fail "expected exit status $2 after $1, got $RC"
    grep -q "Run stopped by $1: the game quits as on a normal quit (exit status $2)" $D/tavlo.log ||
        fail "no log line telling why the run stopped"
}

# A first launch makes the player's account; the operator grants paid diamonds.
printf 'wait 1\ntap TapToStart\nwait 2\nexpect-save BACKEND_ACCOUNT true\n' >first.tavlo
"$TAVLO" --headless --data-dir data --out out --settings plain.json --script first.tavlo >/dev/null
"$TAVLO" grant-diamonds 100 --data-dir data >/dev/null

# 1. SIGTERM to a scripted headless run while a cloth pack's payment waits for
# the backend (its answer is weeks away): the script's hours of waiting end at once.
cat >buy.tavlo <<'EOF'
wait 1
tap TapToStart
wait 2
backend latency 2000000000
tap ClothPlus
tap ClothPack0
wait 0.5
dump paying.json
wait 3600
wait 3600
wait 3600
EOF
"$TAVLO" --headless --data-dir data --out out --settings plain.json --script buy.tavlo --dump end.json \
    >stdout.txt 2>stderr.txt &
pid=$!
wait_for out/paying.json $pid
[ "$(pending)" = 1 ] || fail "expected the payment pending before the signal"
stop TERM $pid
expect_stopped SIGTERM 143
grep -q "tavlo: stopped by SIGTERM" stderr.txt || fail "stderr does not say why the game stopped"
grep -q "有償ダイヤ10個の支払いを送ります" data/tavlo.log || fail "the payment was not under way"
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert 'PENDING_WALLET_CHANGES' in json.dumps(d)" \
    out/end.json || fail "the --dump at the end is not whole or misses the pending payment"
[ "$(python3 -c "import sqlite3; print(sqlite3.connect('data/save.db').execute('PRAGMA integrity_check').fetchone()[0])")" = ok ] ||
    fail "the save is damaged"
[ "$(pending)" = 1 ] || fail "expected the payment still pending after the stop"
# The next launch settles it as after any quit mid-purchase: the payment is
# sent again under its id, and as the pack never arrived it is paid back.
printf 'wait 1\ntap TapToStart\nwait 3\nexpect-paid-diamonds 100\n' >settle.tavlo
"$TAVLO" --headless --data-dir data --out out --settings plain.json --script settle.tavlo >/dev/null ||
    fail "the next launch did not settle the payment"
[ "$(pending)" = 0 ] || fail "expected the payment settled at the next launch"
[ "$(grep -c "未確定の通貨変更を再送します: 減額 10" data/tavlo.log)" = 1 ] || fail "expected the payment sent again once"

# 2. SIGINT (Ctrl+C) to a headless run without a script, set to run for a day.
# (With job control on, as in a terminal: a background job of a script ignores Ctrl+C.)
D=data2
set -m
"$TAVLO" --headless --data-dir $D --out out --settings plain.json --run-seconds 86400 >/dev/null 2>&1 &
pid=$!
set +m
for _ in $(seq 600); do
    grep -q "シーンを読み込みました: Title" $D/tavlo.log 2>/dev/null && break
    sleep 0.1
done
stop INT $pid
expect_stopped SIGINT 130

# 3. SIGTERM to the game in a window, idle on the title for ten minutes.
if command -v xvfb-run >/dev/null; then
    D=data3
    # The window's GL driver keeps allocations of its own to the end (see the window smoke test).
    LSAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c '"$0" --data-dir "$1" --out out --settings plain.json --run-seconds 600 >/dev/null 2>&1 &
                 echo $! >window.pid; wait $!; echo $? >window.rc' "$TAVLO" $D &
    runner=$!
    wait_for window.pid $runner
    pid=$(cat window.pid)
    for _ in $(seq 600); do
        grep -q "Window loop started" $D/tavlo.log 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if grep -q "Window loop started" $D/tavlo.log 2>/dev/null; then
        kill -s TERM "$pid"
        for _ in $(seq 200); do
            [ -s window.rc ] && break
            sleep 0.1
        done
        [ -s window.rc ] || fail "the window was still open 20 s after SIGTERM"
        wait $runner || true
        RC=$(cat window.rc)
        expect_stopped SIGTERM 143
        grep -q "Window closed" $D/tavlo.log || fail "the window loop did not end"
    else
        wait $runner || true
        echo "no window could be opened; the window case is skipped"
    fi
fi
echo "stop signals: all cases passed"
