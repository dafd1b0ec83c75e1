#!/bin/bash
# Bad local files, one launch each: the game gives a clear message (on stderr
# or in its log), exits with the status the table says, and leaves the save as
# the table says: untouched (same bytes), recovered (moved aside, the device id
# kept), or never created.
# usage: BadLocalFiles.sh TAVLO WORK ASSETS
set -eu
TAVLO=$1 WORK=$2 ASSETS=$3
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
echo 'wait 1.5' >play.tavlo
echo '{"tutorial": {"skip": true}}' >plain.json
printf 'wait 1.5\nexpect-active MasterDataError\n' >data_error.tavlo

# Asset folders like the shipped one, with one file changed (the rest linked).
assets_with() {  # NAME: prints the folder; the caller puts its bad file in
    local dir=$WORK/assets_$1
    mkdir -p "$dir"
    for sub in art audio/BGM audio/SE master; do
        mkdir -p "$dir/$sub"
        for f in "$ASSETS/$sub"/*; do ln -s "$f" "$dir/$sub/"; done
    done
    echo "$dir"
}
settings_for() {  # ASSET_FOLDER [MORE JSON]: a settings file naming it
    echo "{\"tutorial\": {\"skip\": true}, \"assets\": {\"root\": \"$1\"}${2:-}}" >"$WORK/settings_$(basename "$1").json"
    echo "$WORK/settings_$(basename "$1").json"
}
# A save made by one launch (with filler rows, so a damaged page can miss the identity).
made_save() {  # DATA_DIR
    "$TAVLO" --headless --data-dir "$1" --out "$WORK/out" --lang en --settings plain.json --script play.tavlo \
        >/dev/null 2>&1
    python3 - "$1/save.db" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT INTO save_values VALUES (?, 'text', ?)", [("zz%d" % i, "z" * 900) for i in range(300)])
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
EOF
}
identity() { python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT value FROM save_values WHERE key='ORIGINAL_UUID'\").fetchone()[0])" "$1"; }

# Each case prepares its files and sets: ARGS (launch options), RC, TEXT (expected in
# stderr or the log; NOT: never in stderr), SAVE (untouched | recovered | none | any) and
# perhaps SCRIPT (else play.tavlo).
case_settings_folder() {
    mkdir -p folder.json
    ARGS=(--settings "$WORK/folder.json") RC=0 TEXT="is not a file; using the defaults" SAVE=any
}
case_settings_absent() {
    # No settings file at all (none beside the data folder) is no problem and says nothing.
    ARGS=() RC=0 TEXT="" NOT="settings file" SAVE=any
}
case_settings_deep() {
    python3 -c "print('{\"a\":' * 100000 + '1' + '}' * 100000)" >deep.json
    ARGS=(--settings "$WORK/deep.json") RC=0 TEXT="is nested too deep; using the defaults" SAVE=any
}
case_master_deep() {
    local a
    a=$(assets_with master_deep)
    rm "$a/master/GameMaster.json"
    python3 -c "print('{\"RankExpList\":' + '[' * 100000 + ']' * 100000 + '}')" >"$a/master/GameMaster.json"
    ARGS=(--settings "$(settings_for "$a")") SCRIPT=$WORK/data_error.tavlo RC=0
    TEXT="nested deeper than 256 levels" SAVE=any
}
case_master_missing() {
    local a
    a=$(assets_with master_missing)
    rm "$a/master/GameMaster.json"
    ARGS=(--settings "$(settings_for "$a")") SCRIPT=$WORK/data_error.tavlo RC=0
    TEXT="the game data could not be read" SAVE=any
}
case_wav_no_channels() {
    local a
    a=$(assets_with wav)
    # A RIFF/WAVE header whose format chunk says PCM with 0 channels.
    python3 -c "
import struct, sys
fmt = struct.pack('<HHIIHH', 1, 0, 44100, 0, 0, 16)
data = b'\0' * 64
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
sys.stdout.buffer.write(b'RIFF' + struct.pack('<I', len(body)) + body)" >"$a/audio/BGM/AAA_Broken.wav"
    ARGS=(--settings "$(settings_for "$a")") RC=0 TEXT="AAA_Broken.wav is refused: it has 0 channels" SAVE=any
}
case_png_huge() {
    local a
    a=$(assets_with png)
    rm "$a/art/bg_title.png"
    python3 -c "
import struct, sys, zlib
ihdr = struct.pack('>IIBBBBB', 60000, 60000, 8, 6, 0, 0, 0)
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
sys.stdout.buffer.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(b'')) + chunk(b'IEND', b''))" \
        >"$a/art/bg_title.png"
    ARGS=(--settings "$(settings_for "$a")") RC=0 TEXT="its header claims 60000 x 60000" SAVE=any
}
case_save_damaged() {
    made_save "$DATA"
    identity "$DATA/save.db" >uuid_before
    # Scribble over a page of the filler rows near the end of the file.
    python3 - "$DATA/save.db" <<'EOF'
import sys
p = sys.argv[1]
b = bytearray(open(p, "rb").read())
start = len(b) - 4096 * 3
for i in range(start, start + 4096):
    b[i] = (i * 13) & 0xFF
open(p, "wb").write(b)
EOF
    ARGS=(--settings "$WORK/plain.json") RC=0 TEXT="into the new save (the installation id among them)" SAVE=recovered
}
case_save_newer() {
    made_save "$DATA"
    python3 -c "import sqlite3,sys; sqlite3.connect(sys.argv[1]).execute('PRAGMA user_version=99')" "$DATA/save.db"
    ARGS=(--settings "$WORK/plain.json") RC=2 TEXT="newer version of the game" SAVE=untouched
}
case_font_latin_only() {
    local latin=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    if [ ! -f "$latin" ]; then
        echo "SKIPPED: no Latin-only font at $latin (fonts-dejavu-core)"
        return 1
    fi
    # Fontconfig knows only the Latin fonts, and the settings name one of them.
    mkdir -p "$WORK/fccache"
    printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "$(dirname "$latin")" "$WORK/fccache" >latin_fonts.conf
    echo "{\"font\": {\"regular\": \"$latin\", \"bold\": \"$latin\"}}" >latin.json
    export FONTCONFIG_FILE=$WORK/latin_fonts.conf
    ARGS=(--settings "$WORK/latin.json") RC=2 TEXT="install the Debian package fonts-mplus" SAVE=none
}

CASES="settings_absent settings_folder settings_deep master_deep master_missing wav_no_channels png_huge save_damaged save_newer
font_latin_only"
failed=0
for c in $CASES; do
    DATA=$WORK/data_$c
    mkdir -p "$DATA"
    if ! ( # a subshell, so a case's environment stays its own
        SCRIPT=$WORK/play.tavlo NOT=""
        "case_$c" || exit 0
        before=$(md5sum "$DATA/save.db" 2>/dev/null || true)
        set +e
        "$TAVLO" --headless --data-dir "$DATA" --out "$WORK/out_$c" --lang en --script "$SCRIPT" "${ARGS[@]}" \
            >"$WORK/$c.stdout" 2>"$WORK/$c.stderr"
        rc=$?
        set -e
        problem=""
        [ "$rc" = "$RC" ] || problem="exit status $rc, expected $RC"
        if [ -n "$TEXT" ] && ! grep -qF -- "$TEXT" "$WORK/$c.stderr" "$DATA/tavlo.log" 2>/dev/null; then
            problem="$problem; no \"$TEXT\" in stderr or the log"
        fi
        if [ -n "$NOT" ] && grep -qF -- "$NOT" "$WORK/$c.stderr"; then
            problem="$problem; \"$NOT\" in stderr"
        fi
        case $SAVE in
        untouched) [ "$(md5sum "$DATA/save.db")" = "$before" ] || problem="$problem; the save was changed" ;;
        none) [ ! -e "$DATA/save.db" ] || problem="$problem; a save was made" ;;
        recovered)
            ls "$DATA"/save.db.corrupt-* >/dev/null 2>&1 || problem="$problem; nothing moved aside"
            [ "$(identity "$DATA/save.db")" = "$(cat uuid_before)" ] || problem="$problem; the device id was not kept"
            ;;
        esac
        if [ -n "$problem" ]; then
            echo "FAIL $c: ${problem#; }"
            sed 's/^/    stderr: /' "$WORK/$c.stderr" | head -20
            exit 1
        fi
        echo "ok   $c"
    ); then failed=1; fi
done
exit $failed
