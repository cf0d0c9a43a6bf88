#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang, sanitizers) and runs each for a set time
# from its seed corpus, then reports executions and findings per target.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 seconds, every target;
#                                                         a TARGET is e.g. wav_file)
# A finding is left in build-fuzz/fuzz-findings/TARGET/RUN/; once fixed, keep the input as a
# regression: fuzz/regressions/TARGET/WHAT-IS-WRONG/NAME (the normal tests replay every file).
# The figures also go to build-fuzz/fuzz-report.tsv (target, executions, seconds, findings).
# Exit status: 0 when no target found anything, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S . -B "$build_dir" -G Ninja -DTAMBLO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBLO_GUI=OFF -DTAMBLO_TESTS=OFF >/dev/null
mapfile -t all_targets < <(ninja -C "$build_dir" -t targets all |
  sed -n 's|^\(.*/\)\{0,1\}\(fuzz_[a-z0-9_]*\): CXX_EXECUTABLE_LINKER.*|\2|p' | sort -u)
targets=()
for wanted in "$@"; do
  targets+=("fuzz_${wanted#fuzz_}") # dump_file and fuzz_dump_file name the same target
done
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
ninja -C "$build_dir" -j"$(nproc)" "${targets[@]}" >/dev/null

report="$build_dir/fuzz-report.tsv"
: >"$report"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
printf '%-20s %12s %8s %10s %9s\n' target executions seconds "exec/s" findings
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  binary="$(find "$build_dir/fuzz" -type f -name "$target" -perm -u+x | head -n 1)"
  work="$build_dir/fuzz-work/$name"        # what the fuzzer adds; the seeds stay as they are
  findings="$build_dir/fuzz-findings/$name/$(date +%Y%m%d-%H%M%S)" # this run's only
  log="$build_dir/fuzz-logs/$name.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  [ -d "fuzz/regressions/$name" ] && seeds+=("fuzz/regressions/$name")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192
    -print_final_stats=1 -artifact_prefix="$findings/")
  dict=""
  for candidate in fuzz/*/"$name.dict"; do
    [ -f "$candidate" ] && dict="$candidate"
  done
  [ -n "$dict" ] && options+=(-dict="$dict")

  start=$(date +%s)
  set +e
  "$binary" "${options[@]}" "$work" "${seeds[@]}" >"$log" 2>&1
  status=$?
  set -e
  elapsed=$(($(date +%s) - start))
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  executions="${executions:-0}"
  count="$(find "$findings" -type f | wc -l)"
  if [ "$status" -ne 0 ] && [ "$count" -eq 0 ]; then
    count=1 # ended badly without leaving an input behind; the log says why
  fi
  [ "$count" -ne 0 ] && failed=1
  rate=$((elapsed > 0 ? executions / elapsed : executions))
  printf '%-20s %12s %8s %10s %9s\n' "$name" "$executions" "$elapsed" "$rate" "$count"
  printf '%s\t%s\t%s\t%s\n' "$name" "$executions" "$elapsed" "$count" >>"$report"
  if [ "$count" -ne 0 ]; then
    echo "  see $log and $findings/" >&2
  fi
done
exit "$failed"
