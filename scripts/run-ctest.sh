#!/usr/bin/env bash
# run-ctest.sh BUILD_DIR CTEST_ARGS...: runs the build's tests once. A failed test fails the run,
# unless it carries the label "shared-machine" (a test whose figures depend on what else the
# machine runs, such as a JACK server's cycles missed under load): such a test is run once more,
# alone, and the run says so; it fails the run if it fails again. A test that printed nothing at
# all never reached its own main (under wine, the loader gave up before the program started: every
# test prints its framework's first line): it too is run once more, alone, and said.
set -uo pipefail
build_dir=$1
shift
ctest --test-dir "$build_dir" "$@"
status=$?
[ "$status" -eq 0 ] && exit 0
# Kept aside at once: every later ctest, a listing too, writes a log of its own.
whole_run_log=$(mktemp)
trap 'rm -f "$whole_run_log"' EXIT
cp "$build_dir/Testing/Temporary/LastTest.log" "$whole_run_log" 2>/dev/null

failed_list=$build_dir/Testing/Temporary/LastTestsFailed.log
[ -s "$failed_list" ] || exit "$status"
# "Test #12: Name" for each test of the label, as ctest lists them.
tolerant=$(ctest --test-dir "$build_dir" -N -L shared-machine | sed -n 's/^ *Test *#\([0-9]*\):.*/\1/p')
# The output ctest kept of test NUMBER's run, from the log of the whole run.
printed_output() {
  awk -v number="$1" '
    $0 ~ "^ *" number "/[0-9]+ Testing: " { inside = 1; next }
    inside && /^----------------------------------------------------------$/ { reading = 1; next }
    reading && /^<end of output>$/ { exit }
    reading { print }
  ' "$whole_run_log"
}
failed=()
while IFS= read -r line; do
  failed+=("$line")
done <"$failed_list"
status=0
for entry in "${failed[@]}"; do
  number=${entry%%:*}
  name=${entry#*:}
  if grep -qx "$number" <<<"$tolerant"; then
    echo "run-ctest: retrying $name alone (labelled shared-machine: it may fail on a loaded machine)"
  elif [ -z "$(printed_output "$number" | tr -d '[:space:]')" ]; then
    echo "run-ctest: retrying $name alone (it printed nothing: the program never started)"
  else
    echo "run-ctest: $name failed (no retry: it is not labelled shared-machine)"
    status=1
    continue
  fi
  if ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -I "$number,$number"; then
    echo "run-ctest: $name passed when retried alone"
  else
    echo "run-ctest: $name failed again alone"
    status=1
  fi
done
exit "$status"
