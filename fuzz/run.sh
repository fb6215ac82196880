#!/usr/bin/env bash
# Runs every libFuzzer harness of build/fuzz for FUZZ_SECONDS (default 60) each, one after another
# or FUZZ_JOBS at a time. Each keeps its growing corpus in build/fuzz/corpus/<harness> (started from
# fuzz/seeds/<harness>) and its crashes in build/fuzz/findings/<harness>. Exits non-zero when a harness
# found something; the input that did it is named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-1}"
build=build/fuzz
harnesses=()
for source in fuzz/*Fuzz.cpp; do
  harnesses+=("$(basename "$source" .cpp)")
done

run_one() {
  local name="$1"
  local corpus="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  if [ -d "fuzz/seeds/$name" ]; then
    cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
  fi
  local log="$build/findings/$name.log"
  if "$build/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=262144 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions, no finding"
  else
    echo "fuzz $name: FOUND A FAULT (log $log, inputs in $findings/)"
    grep -E 'ERROR|property failed|runtime error|SUMMARY' "$log" | head -5
    return 1
  fi
}

export -f run_one
export build seconds
failed=0
if [ "$jobs" -gt 1 ]; then
  printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || failed=1
else
  for name in "${harnesses[@]}"; do run_one "$name" || failed=1; done
fi
exit "$failed"
