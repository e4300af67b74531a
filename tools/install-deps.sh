#!/usr/bin/env bash
# Installs what the build needs from Debian's packages; skips what is there.
set -euo pipefail

packages=(g++ cmake ninja-build libgtest-dev libgmock-dev googletest libbenchmark-dev
  pkg-config juce-modules-source libboost-dev libboost-filesystem-dev libboost-system-dev
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libx11-dev libxtst-dev fonts-dejavu-core xvfb xauth
  fst-dev ardour libtsan2 evilwm xfonts-base x11-utils)
# The test displays' settings daemon (tools/xvfb-wm.sh).
packages+=(xsettingsd)
# The updater: HTTP and TLS, the system's certificate store, JSON trees, image archives.
packages+=(libpoco-dev libssl-dev ca-certificates libarchive-dev)
# The sanitized build and its fuzz targets: clang and its libFuzzer runtime.
packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
