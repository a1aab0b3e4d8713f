# Shared by the cross-build scripts (sourced): Debian packages installed when missing, and
# Debian's source packages fetched for libraries built for a target Debian has no build of.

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
