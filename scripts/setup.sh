#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need.
# Idempotent: packages already present are left alone, and apt is only called when one is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  ocl-icd-opencl-dev opencl-headers pocl-opencl-icd clinfo
  libopencv-dev libexiv2-dev libsqlite3-dev libsqlitecpp-dev
  nlohmann-json3-dev libarmadillo-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages are installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# apt-get exits 0 on some partial failures; check every package really landed.
for p in "${missing[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "setup: package $p failed to install" >&2
    exit 1
  fi
done
echo "setup: done"
