#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need: those missing,
# and the newer versions the archive has of them and of what they depend on.
# A fresh machine installs the archive's current versions, so this machine
# builds and tests with the same ones (and the compiler cache serves the
# fresh-machine check's build, whose headers are then the same). The package
# lists are refreshed when they are more than a day old.
#
#   scripts/setup.sh --resolve   installs nothing; prints "package version" for
#                                every package a fresh machine's set-up installs
#                                (the fresh-machine check hashes it)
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
  libreoffice-writer-nogui
)

if [ "${1:-}" = "--resolve" ]; then
  # apt's answer for a machine with nothing installed: an empty package state.
  empty="$(mktemp)"
  trap 'rm -f "$empty"' EXIT
  status=0
  answer="$(apt-get --simulate -o Dir::State::status="$empty" -o Debug::NoLocking=1 \
    install --no-install-recommends "${packages[@]}" 2>&1)" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "setup: apt cannot resolve the set-up's packages:" >&2
    grep -E '^(E|W):' <<<"$answer" >&2 || true
    exit 1
  fi
  sed -nE 's/^Inst ([^ ]+) \(([^ ]+) .*/\1 \2/p' <<<"$answer" | LC_ALL=C sort
  exit 0
fi

# SUDO installs what must be there (it may ask for a password); MAYBE_SUDO
# refreshes and upgrades only where it needs none.
if [ "$(id -u)" -eq 0 ]; then
  SUDO=() MAYBE_SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo) MAYBE_SUDO=(sudo -n)
else
  SUDO=(false) MAYBE_SUDO=(false)
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

lists_fresh() {
  [ -n "$(find /var/lib/apt/lists -maxdepth 1 -name '*Release' -mmin -1440 2>/dev/null | head -n1)" ]
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "${SUDO[*]}" = false ]; then
    echo "setup: these packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
  "${SUDO[@]}" apt-get update -qq || { echo "setup: apt-get update failed; check the network or the package sources" >&2; exit 1; }
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || { echo "setup: could not install ${missing[*]}" >&2; exit 1; }
elif ! lists_fresh; then
  # Only to learn of newer versions: without the network the build goes on
  # with what is installed.
  if ! "${MAYBE_SUDO[@]}" apt-get update -qq 2>/dev/null; then
    echo "setup: note: could not refresh the package lists; newer versions of the build's packages may exist" >&2
  fi
fi

# What the archive has newer among the set-up's packages and everything they
# depend on (each alternative of a dependency counts; only installed ones are
# upgraded).
upgradable="$(apt list --upgradable 2>/dev/null | sed -n 's|^\([^/]*\)/.*|\1|p' | LC_ALL=C sort -u)"
if [ -n "$upgradable" ]; then
  needed="$(apt-cache depends --recurse --important "${packages[@]}" 2>/dev/null |
    sed -n 's/^<\{0,1\}\([^ >]*\)>\{0,1\}$/\1/p' | LC_ALL=C sort -u)"
  mapfile -t outdated < <(LC_ALL=C comm -12 <(echo "$upgradable") <(echo "$needed"))
  if [ ${#outdated[@]} -gt 0 ]; then
    echo "setup: bringing up to date ${outdated[*]}"
    if ! "${MAYBE_SUDO[@]}" apt-get install -y -qq --only-upgrade --no-install-recommends "${outdated[@]}"; then
      echo "setup: note: could not bring them up to date; the build uses the installed versions" >&2
    fi
  fi
fi
[ ${#missing[@]} -gt 0 ] || echo "setup: all build packages are present"
