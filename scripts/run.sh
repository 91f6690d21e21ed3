#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
echo "Built. The renderer is not there yet; run 'bash scripts/test.sh' for the tests."
