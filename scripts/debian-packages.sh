# Shared by the cross-build scripts (sourced): Debian packages installed when missing, Debian's
# source packages fetched and built once for a target Debian has no build of, and the show's
# tree configured. The last two use the sourcing script's say and fail.

# need_packages [--with-recommends] NAME PACKAGE...: installs the packages not installed yet (as
# root), adding the foreign architectures they name (libc6:arm64 adds arm64); without their
# Recommends unless asked for.
need_packages() {
  local recommends=--no-install-recommends
  if [ "$1" = --with-recommends ]; then recommends=--install-recommends; shift; fi
  local who=$1; shift
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "$who: FAILED: missing packages (run as root, or install them): ${missing[*]}" >&2
    return 1
  fi
  echo "$who: installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  for p in "${missing[@]}"; do
    case $p in *:*) dpkg --print-foreign-architectures | grep -qx "${p#*:}" || dpkg --add-architecture "${p#*:}" ;; esac
  done
  # Another apt run may hold the lock: wait for it rather than fail.
  apt-get -o DPkg::Lock::Timeout=900 update -q
  apt-get -o DPkg::Lock::Timeout=900 install -y -q "$recommends" "${missing[@]}"
}

# fetch_sources DIR SOURCE...: unpacks the release's source packages into DIR (log: DIR/fetch.log).
fetch_sources() {
  local dir=$1; shift
  local sources=/etc/apt/sources.list.d/debian.sources p names=()
  # From the release itself: the security archive's sources are not always on the mirror.
  for p in "$@"; do names+=("$p/bookworm"); done
  (cd "$dir" && apt-get source -q "${names[@]}") >"$dir/fetch.log" 2>&1 && return 0
  # Source packages need deb-src entries: add them for the fetch, then take them away again.
  [ "$(id -u)" -eq 0 ] && [ -f "$sources" ] || return 1
  sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  apt-get -o DPkg::Lock::Timeout=900 update -q >>"$dir/fetch.log" 2>&1
  local ok=0
  (cd "$dir" && apt-get source -q "${names[@]}") >>"$dir/fetch.log" 2>&1 || ok=1
  sed -i 's/^Types: deb deb-src$/Types: deb/' "$sources"
  return $ok
}

# libraries_once PREFIX BUILDER SOURCE...: the libraries a target has no Debian build of, built
# once: unless PREFIX holds a finished build (its stamp), unpacks the source packages into
# PREFIX/src and runs BUILDER with that folder (it builds them and installs them into PREFIX,
# calling fail when that goes wrong), then removes the sources and leaves the stamp.
libraries_once() {
  local prefix=$1 builder=$2; shift 2
  local stamp=$prefix/.harvela-libs-1 src=$prefix/src
  [ ! -e "$stamp" ] || return 0
  say "building $* into $prefix"
  mkdir -p "$prefix"
  rm -rf "$src" && mkdir -p "$src"
  fetch_sources "$src" "$@" || fail "apt-get source failed (see $src/fetch.log)"
  "$builder" "$src"
  rm -rf "$src"
  touch "$stamp"
}

# configure_tree BUILD COMMAND...: runs the command that configures the show's tree into BUILD,
# its output in BUILD/configure.log, shown when it fails.
configure_tree() {
  local build=$1; shift
  say "building into $build"
  mkdir -p "$build"
  "$@" >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; fail "configure"; }
}
