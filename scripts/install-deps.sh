#!/bin/bash
# Installs the Debian packages the program needs to build, run and test.
# Quiet and quick when everything is already there.
set -euo pipefail
packages=(
  cmake ninja-build g++ lld make pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev qt6-translations-l10n
  poppler-utils xvfb xauth
  fonts-crosextra-carlito fonts-liberation fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
