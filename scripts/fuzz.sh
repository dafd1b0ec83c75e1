#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the libraries they test instrumented
# for coverage, AddressSanitizer and UndefinedBehaviorSanitizer) in ./build-fuzz
# and runs each on its corpus in fuzz/corpus/<target> for a fixed number of
# inputs (so the whole run, build included, takes about 5 minutes on 2 cores).
# Exits non-zero when a target finds a crash, a leak or undefined
# behaviour; the input that did it is left in build-fuzz/findings/.
#   FUZZ_RUNS=N   inputs for every target instead of its own count below
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
CC_BIN=$(command -v clang-14 || command -v clang)
CXX_BIN=$(command -v clang++-14 || command -v clang++)
BUILD=build-fuzz
CC="$CC_BIN" CXX="$CXX_BIN" cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVLO_FUZZ=ON \
  -DTAVLO_BUILD_TESTS=OFF -DTAVLO_BUILD_BENCH=OFF >/dev/null

# corpus name, inputs, binary, extra options
TARGETS=(
  "record_codec 300000 fuzz/fuzz_record_codec -max_len=512"
  "settings_file 200000 fuzz/fuzz_settings_file -max_len=4096"
  "script_parse 300000 fuzz/fuzz_script_parse -max_len=1024"
  "time_version 300000 fuzz/fuzz_time_version -max_len=64"
  "server_request 100000 fuzz/fuzz_server_request -max_len=1024"
  "master_loader 30000 tools/master_check/master_loader_fuzz -max_len=65536"
)
binaries=()
for t in "${TARGETS[@]}"; do
  read -r _ _ bin _ <<<"$t"
  binaries+=("$(basename "$bin")")
done
cmake --build "$BUILD" -j "$(nproc)" --target "${binaries[@]}"

mkdir -p "$BUILD/findings" "$BUILD/corpus"
failed=0
for t in "${TARGETS[@]}"; do
  read -r name runs bin opts <<<"$t"
  runs=${FUZZ_RUNS:-$runs}
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  work="$BUILD/corpus/$name"
  rm -rf "$work"
  mkdir -p "$work"
  log="$BUILD/findings/$name.log"
  # shellcheck disable=SC2086
  if "$BUILD/$bin" $opts -runs="$runs" -seed=1 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$name-" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: $(grep DONE "$log" | tail -1)"
  else
    echo "fuzz $name: FOUND A FAULT (see $log)"
    tail -40 "$log"
    failed=1
  fi
done
exit "$failed"
