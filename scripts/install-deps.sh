#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the peer checks need.
# Only what is missing is installed, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-serialport-dev qt6-positioning-dev
  libqt6svg6 qt6-qpa-plugins libgl-dev
  libxlsxwriter-dev libqpdf-dev qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dbfread python3-dbf pgdbf libdbd-xbase-perl
  poppler-utils python3-openpyxl
  clang libclang-rt-dev
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
