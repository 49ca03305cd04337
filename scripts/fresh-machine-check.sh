#!/usr/bin/env bash
# Proves the README's commands on a machine that has nothing installed: builds
# a minimal Debian 12 root, clones the committed HEAD into it and runs the test
# command there with a clean environment, then the run command offscreen.
# Inside, a test that cannot run for want of a tool, a display or a device
# fails (LUMORA_REQUIRE_TOOLS=1), so a tool the set-up does not install fails
# the check by its name.
#
# Exit status: non-zero when the project's command fails inside the root; 0
# with a warning when the minimal root cannot be made (the package archive is
# unreachable), so an outage of the archive does not block a submission.
#
# The minimal root is cached as a tarball under $XDG_CACHE_HOME/lumora (or
# /var/cache/lumora when run as root without XDG_CACHE_HOME); delete it to
# start from a new download.
#
# It runs again only when what it proves changed. A pass writes
# scripts/fresh-machine-check.passed, committed with the change that ran it:
#   commit    the commit it proved;
#   files     the hash of every tracked file at that commit that a build, a
#             test or the set-up reads: all but the record and the prose under
#             docs/ (the README counts: its commands and driving table are
#             run and checked by tests);
#   packages  the hash of the package versions the set-up resolves for a
#             fresh machine (scripts/setup.sh --resolve, on package lists
#             refreshed first);
#   proved    when, and how many tests passed inside.
# It skips only while HEAD's files and today's packages hash as recorded and
# the recorded commit is in the repository with those files: a record copied
# from elsewhere or written by hand for other files does not match.
# LUMORA_FRESH_FORCE=1 runs it anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
suite=bookworm
began=$(date +%s)
record="$root/scripts/fresh-machine-check.passed"

say() { echo "fresh-machine-check: $*"; }
warn_and_pass() {
  say "WARNING: $* — the fresh-machine check did not run" >&2
  exit 0
}

# Run as root for another user's checkout, git would refuse it as not ours.
export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$root"

# The files' blobs at a commit, without the record and docs/ prose.
files_hash() {
  git -C "$root" ls-tree -r "$1" |
    grep -vE $'\t(scripts/fresh-machine-check\\.passed|docs/.*\\.md)$' | sha256sum | cut -d' ' -f1
}
# The versions a fresh machine's set-up installs today, by the set-up at HEAD.
packages_hash() {
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq </dev/null >/dev/null 2>&1 ||
      say "note: could not refresh the package lists; resolving on the ones this machine has" >&2
  fi
  git -C "$root" show "$head:scripts/setup.sh" | bash -s -- --resolve | sha256sum | cut -d' ' -f1
}
recorded() { sed -n "s/^$1 //p" "$record" 2>/dev/null | head -n1; }

head="$(git -C "$root" rev-parse HEAD)"
files="$(files_hash "$head")"
if [ "${LUMORA_FRESH_FORCE:-}" = "1" ]; then
  say "forced (LUMORA_FRESH_FORCE=1)"
elif [ ! -f "$record" ]; then
  say "no record of a pass; running"
elif [ "$(recorded files)" != "$files" ]; then
  say "files changed since the pass on $(recorded commit | cut -c1-12); running"
elif ! git -C "$root" cat-file -e "$(recorded commit)^{commit}" 2>/dev/null ||
  [ "$(files_hash "$(recorded commit)")" != "$files" ]; then
  say "the record names no commit of this repository with these files; running"
elif ! packages="$(packages_hash)" || [ "$(recorded packages)" != "$packages" ]; then
  say "the set-up's packages resolve to other versions than at the pass on $(recorded commit | cut -c1-12); running"
else
  say "the files and the set-up's package versions are as when the check passed on $(recorded commit | cut -c1-12); skipped"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    # The user's compiler cache, found before sudo changes the home folder.
    CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || true)}"
    export CCACHE_DIR
    exec sudo -n --preserve-env=XDG_CACHE_HOME,CI,LUMORA_JOBS,CCACHE_DIR,LUMORA_FRESH_FORCE,LUMORA_FRESH_MIRROR \
      bash "$0" "$@"
  fi
  say "needs root (debootstrap, chroot and mounts); run it as root or with sudo" >&2
  exit 1
fi
# The chroot's mounts live in a mount namespace of their own: if this script
# is killed before its clean-up runs, they vanish with it instead of staying
# under /var/tmp, where deleting the folder would reach the real /dev.
if [ -z "${LUMORA_FRESH_NAMESPACE:-}" ] && command -v unshare >/dev/null 2>&1; then
  LUMORA_FRESH_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
# Resolved after the lists' refresh, which needs root.
packages="${packages:-$(packages_hash)}" || packages=unresolved

if [ -n "${XDG_CACHE_HOME:-}" ]; then cache="$XDG_CACHE_HOME/lumora"; else cache=/var/cache/lumora; fi
tarball="$cache/debian-$suite-minbase-$(dpkg --print-architecture).tar.gz"
mkdir -p "$cache"

# The archive the machine itself installs from: the first Debian URI of its
# apt sources (deb822 or one-line format).
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
  grep -v '^\s*#' | grep -oE '(https?|file)://[^ ]*/debian/?( |$)' | grep -v security | head -n1 | tr -d ' ')" || true
# LUMORA_FRESH_MIRROR overrides it (an archive mirror closer by, or a dead
# address to try the outage path).
mirror="${LUMORA_FRESH_MIRROR:-${mirror:-http://deb.debian.org/debian}}"

if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  say "note: uncommitted changes are not part of the check; it tests the committed HEAD"
fi

work="$(mktemp -d /var/tmp/lumora-fresh.XXXXXX)"
chroot_dir="$work/root"
log="$work/check.log"
mounted=()
cleanup() {
  local status=$?
  # Unmount in reverse order; lazily if something inside still holds a file.
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
  done
  # Never delete a root that still has something mounted below it.
  if [ -d "$chroot_dir" ] && ! grep -q " $chroot_dir/" /proc/mounts; then
    rm -rf --one-file-system "$chroot_dir"
  fi
  [ -z "${partial:-}" ] || rm -f "$partial"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

fail() {
  say "FAILED: $1" >&2
  # What a fresh machine lacked, when the log names it: a test that could not
  # run, a command or a header not found.
  local missing
  missing="$({ grep -A1 'cannot run on this machine:$' "$log" | grep -vE '^(--|.*cannot run on this machine:)$'
    grep -oE '[^ ]+: command not found|fatal error: [^ ]+: No such file or directory' "$log"; } | sort -u)" || true
  [ -z "$missing" ] || { echo "---- missing on the fresh machine ----"; echo "$missing"; } >&2
  echo "---- last lines of the log ----" >&2
  tail -n 40 "$log" >&2
  echo "---- the whole log: $log" >&2
  exit 1
}

mkdir -p "$chroot_dir"
if [ -s "$tarball" ]; then
  say "using the cached minimal root $tarball"
  if ! tar -xzf "$tarball" -C "$chroot_dir" 2>>"$log"; then
    say "the cached root is damaged; removing it and building a new one"
    rm -f "$tarball"
    rm -rf "$chroot_dir" && mkdir -p "$chroot_dir"
  fi
fi
if [ ! -s "$tarball" ]; then
  if ! command -v debootstrap >/dev/null 2>&1; then
    say "installing debootstrap"
    if ! { DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap </dev/null >>"$log" 2>&1 ||
      { apt-get update -qq </dev/null >>"$log" 2>&1 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap </dev/null >>"$log" 2>&1; }; }; then
      warn_and_pass "could not install debootstrap (see $log)"
    fi
  fi
  say "building a minimal Debian $suite root from $mirror (log: $log)"
  if ! debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" </dev/null >>"$log" 2>&1; then
    tail -n 5 "$log" >&2 || true
    warn_and_pass "could not build the minimal root from $mirror (no network to the package archive?)"
  fi
  # Cache it as debootstrap left it, before anything of ours goes in.
  partial="$(mktemp "$cache/.partial.XXXXXX")"
  if tar -czf "$partial" -C "$chroot_dir" . && mv -f "$partial" "$tarball"; then
    say "cached the minimal root as $tarball"
  else
    rm -f "$partial"
    say "could not cache the minimal root in $cache; the next run downloads it again"
  fi
fi

# The same package source as this machine.
rm -f "$chroot_dir/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && cp "$f" "$chroot_dir$f"
done
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true

# The committed HEAD only: what a new user gets from git clone. At the same
# path as this checkout: a batch of the unity build names its sources by
# absolute path, so only there do the root's compiles match this machine's in
# the compiler cache.
checkout="$chroot_dir$root"
mkdir -p "$(dirname "$checkout")"
git clone -q --no-hardlinks "$root" "$checkout" >>"$log" 2>&1 &&
  git -C "$checkout" checkout -q --detach "$head" >>"$log" 2>&1 ||
  fail "could not clone $root into the minimal root"
say "cloned $(git -C "$root" rev-parse --short "$head") into the minimal root"

for m in proc sys dev; do
  mkdir -p "$chroot_dir/$m"
  case "$m" in
    proc) mount -t proc proc "$chroot_dir/proc" ;;
    sys) mount -t sysfs sysfs "$chroot_dir/sys" ;;
    dev) mount --bind /dev "$chroot_dir/dev" ;;
  esac
  mounted+=("$chroot_dir/$m")
done

# The compiler cache of this machine's builds, shared with the root's build
# (the set-up brings both to the archive's current packages, so compiler and
# headers match; the cache hashes both, so whatever differs is compiled anew).
# Only when this machine has one; read-only when it is another user's, whose
# files root must not come to own.
ccache_dir="$(ccache -k cache_dir 2>/dev/null || true)"
if [ -n "$ccache_dir" ] && [ -d "$ccache_dir" ]; then
  mkdir -p "$chroot_dir/var/cache/ccache"
  mount --bind "$ccache_dir" "$chroot_dir/var/cache/ccache"
  mounted+=("$chroot_dir/var/cache/ccache")
  shared_ccache=1
  [ "$(stat -c %u "$ccache_dir")" = 0 ] || ccache_readonly=1
fi

# A clean environment, as a new user's login has: no CI=true, so the sanitizer
# build and the fuzzing run once, outside. The settings passed in:
# LUMORA_REQUIRE_TOOLS=1 (a test that cannot run here fails, naming what is
# missing), LUMORA_JOBS when set (how many cores the build may take on a shared
# machine) and the shared compiler cache.
inside() {
  chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb LUMORA_REQUIRE_TOOLS=1 ${LUMORA_JOBS:+LUMORA_JOBS="$LUMORA_JOBS"} \
    ${shared_ccache:+CCACHE_DIR=/var/cache/ccache} ${ccache_readonly:+CCACHE_READONLY=1} \
    bash -c "$1" </dev/null >>"$log" 2>&1
}

# A minimal root has no git; the user installs it to clone, as the README's
# first command assumes.
say "installing git into the minimal root, as a user does before git clone"
inside 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git ca-certificates' ||
  warn_and_pass "could not install git into the minimal root from the package archive (see $log)"

start=$(date +%s)
say "the minimal root was ready after $((start - began)) s"
say "running ./scripts/test.sh inside the minimal root (log: $log)"
# Inside, the path is the same as here; quoted for the shell that runs it.
at="cd $(printf '%q' "$root")"
inside "$at && ./scripts/test.sh" || fail "./scripts/test.sh failed inside the minimal root"
say "./scripts/test.sh passed inside the minimal root in $(($(date +%s) - start)) s; its stages:"
sed -n '/^== stage times/,$p' "$log" | sed -n '2,$s/^ */    /p'
tests="$(grep -oE '[0-9]+% tests passed, 0 tests failed out of [0-9]+' "$log" | head -n1 | grep -oE '[0-9]+$' || echo '?')"

say "running ./scripts/run.sh offscreen inside the minimal root"
inside "$at && QT_QPA_PLATFORM=offscreen timeout 120 ./scripts/run.sh --grab /root/run-shot.png --print-text pictureCountTextField --quit" ||
  fail "./scripts/run.sh did not open Lumora's window inside the minimal root"
[ -s "$chroot_dir/root/run-shot.png" ] || fail "./scripts/run.sh wrote no picture of Lumora's window"
cp "$chroot_dir/root/run-shot.png" "$work/run-shot.png"
say "./scripts/run.sh opened Lumora's window (picture: $work/run-shot.png)"
# Written here only, at the end of a pass.
{
  echo "# Written by scripts/fresh-machine-check.sh when it passed; see there."
  echo "commit $head"
  echo "files $files"
  echo "packages $packages"
  echo "proved $(date -u +%Y-%m-%dT%H:%M:%SZ), $tests tests passed inside"
} >"$record"
say "recorded the pass in scripts/fresh-machine-check.passed; commit it with the change it checked"
say "passed in $(($(date +%s) - began)) s in all ($(($(date +%s) - start)) s after the root was ready); log: $log"
