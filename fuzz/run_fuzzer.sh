#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS WORKDIR SECONDS: runs FUZZER for SECONDS on a copy of
# CORPUS in WORKDIR (the committed corpus stays as it is). Fails on any crash, leak,
# sanitizer report or timeout; the input that caused it is kept in WORKDIR/artifacts.
# The fuzzer's own random choices start from VELMARIN_FUZZ_SEED (1), so that a run
# repeats the one before it as far as the time allows; set another seed to explore.
set -uo pipefail
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$corpus/." "$work/corpus/"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/tests/lsan.supp}
"$fuzzer" -seed="${VELMARIN_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=1024 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus" >"$work/log" 2>&1
status=$?
grep -E 'INITED|DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$work/log"
if [ "$status" -ne 0 ]; then
  tail -n 80 "$work/log"
  exit "$status"
fi
