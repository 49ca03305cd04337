#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config clang clang-format libclang-rt-14-dev git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev
  qt6-image-formats-plugins libgl-dev libqt6opengl6-dev libxkbcommon-dev
  libexiv2-dev liblcms2-dev libtiff-dev libglib2.0-dev libpoppler-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  dosfstools fusefat
  dbus-daemon
  xdotool openbox fonts-noto-color-emoji fonts-symbola
  breeze-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all build packages are present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "setup: these packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || { echo "setup: apt-get update failed; check the network or the package sources" >&2; exit 1; }
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" \
  || { echo "setup: could not install ${missing[*]}" >&2; exit 1; }
