#!/usr/bin/env bash
# Installs what is missing, builds tamblo and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
./build/cli/tamblo --help
