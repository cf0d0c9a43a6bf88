#!/usr/bin/env bash
# The fuzzing figures: runs every fuzz target for a set time (scripts/fuzz.sh) and prints the
# executions of each, their rate and the crashes found (goal: 0 crashes).
#   bench/fuzz_report.sh [SECONDS_PER_TARGET]      (default 60)
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
FUZZ_BUILD_DIR="$build_dir" ./scripts/fuzz.sh "$seconds" >/dev/null
status=$?
report="$build_dir/fuzz-report.tsv"
if [ ! -s "$report" ]; then
  echo "fuzz_report: no figures (scripts/fuzz.sh ended with status $status)" >&2
  exit 1
fi

echo "fuzzing, ${seconds} s a target (goal: 0 crashes)"
awk -F'\t' '
  { rate = $3 > 0 ? $2 / $3 : $2
    printf "  %-16s %12d executions  %9.0f a second  %d crashes\n", $1, $2, rate, $4
    executions += $2; crashes += $4 }
  END { printf "  %-16s %12d executions  crashes %d\n", "all targets", executions, crashes }
' "$report"
exit "$status"
