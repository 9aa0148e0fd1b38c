#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Non-interactive; runs apt-get as root or through sudo.
set -euo pipefail

packages=(
    g++ clang libclang-rt-14-dev cmake make pkg-config
    libwxgtk3.2-dev libsqlite3-dev libpugixml-dev libexpat1-dev
    libgtest-dev libgmock-dev libexpat1-dev
    xvfb xauth fonts-dejavu-core
    libcairo2-dev poppler-utils
    # The Norwegian locale the date tests build for themselves (localedef and its sources)
    locales
    # Installing and packaging (tools/check-install.sh, tools/package.sh, tools/make-icons.sh)
    desktop-file-utils appstream lintian libxml2-utils man-db dpkg-dev file xdg-utils libfile-mimeinfo-perl shared-mime-info librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
