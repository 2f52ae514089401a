#!/usr/bin/env bash
# Installs the Debian packages the app needs, only those still missing. Quiet when all are there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev libjpeg-dev libgif-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  librsvg2-bin xvfb xauth ccache zenity libnotify-bin libv4l-dev
  libcairo2-dev poppler-utils
  libzip-dev libsecret-1-dev rclone
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The content build installs the art sets with npm. A Node.js from elsewhere brings its own npm
# (and Debian's npm would clash with it), so the Debian packages come only when the commands lack.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
