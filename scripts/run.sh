#!/usr/bin/env bash
# Installs what is missing, builds tamblo and runs the main job on the built-in simulated sampler,
# paced as a real MIDI cable: a Get of a voice into a dump file, a Get of a voice into a WAV file
# and a Send of that WAV file back, with what arrived described. Needs no input (--yes).
# It builds into build-run/ (or $BUILD_DIR), apart from the tests' build/, which scripts/test.sh
# configures with warnings as errors: the one never makes the other start again from scratch.
# TAMBLO_JOBS sets the number of jobs of the build (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Only what the main job runs: the tests and benchmarks are scripts/test.sh's to build.
build_dir="${BUILD_DIR:-build-run}"
BUILD_DIR="$build_dir" BUILD_TARGETS="tamblo fz1-sim" ./scripts/build.sh
tamblo="$PWD/$build_dir/cli/tamblo"

work="$(mktemp -d "${TMPDIR:-/tmp}/tamblo-run.XXXXXX")"
cd "$work"
step() { printf '\n== %s\n' "$*"; }

step "tamblo get voice.fzv: a voice from the simulated sampler into a dump file"
"$tamblo" --simulator --sim-paced --yes get voice.fzv
"$tamblo" info voice.fzv

step "tamblo get voice.wav: the same voice into a 16-bit mono WAV file"
"$tamblo" --simulator --sim-paced --yes get voice.wav
"$tamblo" info voice.wav

step "tamblo send voice.wav: the WAV file back to the sampler as a voice"
"$tamblo" --simulator --sim-paced --yes send voice.wav

step "The files are in $work"
ls -l "$work"
