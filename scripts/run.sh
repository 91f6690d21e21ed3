#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the main job: makes the sample frames and renders
# them through the Velumbra Grain bundle with velumbra-render, on the host's OpenCL queue.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

render=build/tools/render/velumbra-render
bundle=build/VelumbraGrainOpenCL_x86_64_v4.ofx.bundle
samples=build/samples
out=build/out

build/tools/samples/velumbra-make-samples "$samples"
mkdir -p "$out"
"$render" --bundle "$bundle" --list
for sample in "$samples"/*.png; do
  "$render" --bundle "$bundle" --opencl "$sample" -o "$out/$(basename "$sample")"
  echo "  $sample -> $out/$(basename "$sample")"
done
echo "The samples are in $samples/, the rendered frames in $out/."
