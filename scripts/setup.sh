#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those not already installed.
# `setup.sh game` installs only what the game itself needs (make play); with no argument the test and
# benchmark packages come too.
set -euo pipefail
GAME_PKGS=(
  cmake ninja-build g++ pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev libcurl4-openssl-dev libmimalloc-dev
  fonts-unifont fonts-noto-core fonts-noto-cjk
)
TEST_PKGS=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  xvfb xauth
)
case "${1:-all}" in
  game) PKGS=("${GAME_PKGS[@]}") ;;
  all) PKGS=("${GAME_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *) echo "usage: $0 [game|all]" >&2; exit 2 ;;
esac
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
