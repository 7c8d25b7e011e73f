#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only what is missing).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  libsqlcipher-dev sqlcipher
  libxlsxwriter-dev libfreexl-dev mdbtools mdbtools-dev zlib1g-dev libsodium-dev libxxhash-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth unzip
  poppler-utils desktop-file-utils
  libx11-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
