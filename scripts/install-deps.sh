#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Checks first, so a second run only costs a dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-webengine-dev qt6-webchannel-dev libgl-dev
  qt6-translations-l10n
  libsqlite3-dev libzip-dev libpugixml-dev libcurl4-openssl-dev libssl-dev
  libgcrypt20-dev libxlsxwriter-dev libfreexl-dev mdbtools-dev libxml2-dev
  libjpeg-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  locales xdg-utils
  curl openssl zip unzip
  python3 python3-openpyxl python3-xlwt python3-docx sqlite3 libxml2-utils poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests pin a German locale so number and date formats do not depend on the machine.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
