#!/bin/bash
# The full-disk trial: the save folder lives on a small RAM disk that fills up
# while the game runs. usage: FullDiskTrial.sh TAVLO WORK SCENARIO_DIR
# Needs a private mount namespace (unshare); where there is none it is skipped (77).
set -eu
TAVLO=$1 WORK=$2 SRC=$3
if [ "${TAVLO_FULL_DISK_INSIDE:-}" != 1 ]; then
    if ! unshare -rm true 2>/dev/null; then
        echo "no private mount namespace here: the full-disk trial is skipped"
        exit 77
    fi
    TAVLO_FULL_DISK_INSIDE=1 exec unshare -rm bash "$0" "$@"
fi

rm -rf "$WORK"
mkdir -p "$WORK/disk" "$WORK/outside/outbox" "$WORK/out"
if ! mount -t tmpfs -o size=2m tmpfs "$WORK/disk"; then
    echo "a RAM disk cannot be mounted here: the full-disk trial is skipped"
    exit 77
fi
trap 'umount "$WORK/disk" 2>/dev/null || true' EXIT
DATA=$WORK/disk/data
mkdir -p "$DATA"
# Only the save lives on the small disk; the backend stand-in (a remote server
# in the real game), the log and the outboxes live elsewhere.
for f in backend.db datastore.db tavlo.log analytics.jsonl outbox; do ln -s "$WORK/outside/$f" "$DATA/$f"; done

game() { "$TAVLO" --headless --lang en --settings "$SRC/tutorial_done.json" --data-dir "$DATA" --out "$WORK/out" --script "$SRC/full_disk/$1"; }

game before.tavlo
"$TAVLO" grant-diamonds 500 --data-dir "$DATA" >/dev/null
game full.tavlo &
pid=$!
while [ ! -e "$WORK/out/ready.png" ]; do
    kill -0 $pid 2>/dev/null || { wait $pid; exit 1; }
    sleep 0.05
done
dd if=/dev/zero of="$WORK/disk/filler" bs=4096 2>/dev/null || true
echo "disk filled: $(df -k "$WORK/disk" | tail -1)"
touch "$WORK/out/disk-full"
while [ ! -e "$WORK/out/played_on.png" ]; do
    kill -0 $pid 2>/dev/null || { wait $pid; exit 1; }
    sleep 0.05
done
rm -f "$WORK/disk/filler"
touch "$WORK/out/disk-room"
wait $pid
grep -q "saving fails from now on" "$DATA/tavlo.log" || { echo "the log does not say that saving failed"; exit 1; }
grep -q "saving works again" "$DATA/tavlo.log" || { echo "the log does not say that saving works again"; exit 1; }
game after.tavlo
echo "full-disk trial: notice shown, no paid diamonds charged, played on from memory, progress saved once there was room"
