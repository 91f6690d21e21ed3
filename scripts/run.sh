#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the main job: renders the sample frames through the
# plug-in with velumbra-render. Until the plug-in's bundle is built, the renderer checks itself with
# the project's test plug-in instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

render=build/tools/render/velumbra-render
bundle=build/VelumbraGrainOpenCL_x86_64_v4.ofx.bundle
if [ -f "$bundle/Contents/Linux-x86-64/VelumbraGrainOpenCL_x86_64_v4.ofx" ]; then
  build/tools/samples/velumbra-make-samples build/samples
  mkdir -p build/rendered
  for sample in build/samples/*.png; do
    "$render" --bundle "$bundle" --opencl "$sample" -o "build/rendered/$(basename "$sample")"
  done
  echo "Rendered the samples into build/rendered/."
else
  "$render" --self-check
  "$render" --self-check --opencl
  echo "The plug-in bundle is not built yet; the renderer passed its self-check."
fi
