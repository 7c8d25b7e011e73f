#!/usr/bin/env bash
# Fuzzes the import's readers with libFuzzer for a short while: the .xlsx reader,
# the .xls records read beside freexl, and the Access import through the reader
# process. Needs clang and libFuzzer (clang, libclang-rt-14-dev); never run in CI.
#   scripts/fuzz-readers.sh [SECONDS per harness, default 60]
# The three run side by side, one process each. Corpora and logs stay in
# build-fuzz/; a crash leaves its input there as crash-* and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: install clang and libclang-rt-14-dev to fuzz." >&2
  exit 1
fi
out=build-fuzz
cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j3
"$out/make_seeds" "$out/seeds"
# libmdb's warnings and Qt's notes are not findings.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1"
pids=()
for kind in xlsx xls mdb; do
  mkdir -p "$out/corpus/$kind" "$out/findings/$kind"
  ( cd "$out/findings/$kind" &&
    "../../${kind}_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 "../../corpus/$kind" "../../seeds/$kind" >"../../$kind.log" 2>&1 ) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || status=1; done
for kind in xlsx xls mdb; do
  echo "== $kind: $(grep -E '^stat::number_of_executed_units' "$out/$kind.log" | awk '{print $2}') runs," \
       "peak $(grep -E '^stat::peak_rss_mb' "$out/$kind.log" | awk '{print $2}') MB," \
       "$(ls "$out/findings/$kind" | grep -cE '^(crash|timeout|oom|leak)-' || true) findings"
done
exit $status
