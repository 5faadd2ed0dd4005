#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build needs and this machine lacks.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev libspng-dev libdeflate-dev
  libtomlplusplus-dev libcli11-dev scdoc libminizip-dev mtools libsdl2-ttf-dev fonts-dejavu-core
  libspeechd-dev graphviz retroarch-dev gettext "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
