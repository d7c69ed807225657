#!/usr/bin/env bash
# Installs the build's Debian packages and fetches the editing component (Scintilla 3.0.x)
# from Debian's libwx-scintilla-perl source package into third_party/scintilla.
# Idempotent: a second run finds everything in place and does nothing. It adds apt source
# entries (deb-src) only when apt finds no source package without them.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DEST="$ROOT/third_party/scintilla"
TARBALL=libwx-scintilla-perl_0.39.orig.tar.gz
TARBALL_SHA256=d6d67528a55552bb3fda2a1f22058c6c94a05eaf632dba5331afb3390defe0ea
TARBALL_SIZE=848565
STAMP="$DEST/.quenzil-ready"
SOURCE_PACKAGE=libwx-scintilla-perl
# apt's folders as apt resolves them (APT_CONFIG moves them, as the set-up's tests do).
eval "$(apt-config shell SOURCE_LIST Dir::Etc::sourcelist/f SOURCE_PARTS Dir::Etc::sourceparts/d)"
SOURCE_ENTRIES=${SOURCE_PARTS%/}/quenzil-deb-src.sources
SOURCE_ENTRIES_TWIN=${SOURCE_PARTS%/}/quenzil-deb-src.list
# The set-up's scratch files; main makes it and removes it on every exit.
SETUP_WORK=
INDEX_REFRESHED=0

PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev clang libclang-rt-14-dev
  libpcre2-dev libhunspell-dev hunspell-en-us libpython3-dev duktape-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev hershey-fonts-data
)

die() { echo "setup: $*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# Copies a file the set-up writes outside the clone into place, readable by every user: apt-get
# source and apt-cache run without root and must read it too (mktemp's files are 0600).
install_readable() {
  as_root install -m 0644 "$1" "$2"
}

# Whether apt finds the component's source package with the index it has; extra arguments are
# apt options.
source_package_found() {
  local listing
  listing=$(apt-cache "$@" showsrc "$SOURCE_PACKAGE" 2>/dev/null) || true
  grep -q "^Package: $SOURCE_PACKAGE\$" <<<"$listing"
}

# Downloads apt's package index again (as root).
refresh_index() {
  INDEX_REFRESHED=1
  echo "setup: refreshing apt's package index"
  as_root apt-get update -q
}

# Refreshes apt's index unless this run did: lists that were emptied (as container builds do) or
# are out of date find no source package. Fails when there was nothing to do.
refresh_index_once() {
  [ "$INDEX_REFRESHED" -eq 0 ] && refresh_index
}

# Mends the source entries an earlier set-up left readable by root alone.
mend_source_entries() {
  for f in "$SOURCE_ENTRIES" "$SOURCE_ENTRIES_TWIN"; do
    if [ -f "$f" ] && [ "$(stat -c %a "$f")" != 644 ]; then
      as_root chmod 0644 "$f"
      echo "setup: made $f readable by every user (mode 0644)"
    fi
  done
}

# Removes the source entries an earlier set-up wrote when the machine's own entries find the
# source package without them: the same entries twice make apt warn on every command.
remove_duplicate_source_entries() {
  local own=() f
  for f in "$SOURCE_ENTRIES" "$SOURCE_ENTRIES_TWIN"; do [ -f "$f" ] && own+=("$f"); done
  [ ${#own[@]} -gt 0 ] || return 0
  # The other entries alone, asked without writing apt's caches.
  local others="${SETUP_WORK:?}/other-sources"
  rm -rf "$others"
  mkdir -p "$others"
  for f in "$SOURCE_PARTS"*; do
    [ -f "$f" ] || continue
    [ "$f" = "$SOURCE_ENTRIES" ] || [ "$f" = "$SOURCE_ENTRIES_TWIN" ] || cp "$f" "$others/"
  done
  source_package_found -o Dir::Etc::sourceparts="$others" -o Dir::Cache::pkgcache= \
    -o Dir::Cache::srcpkgcache= || return 0
  for f in "${own[@]}"; do
    as_root rm -f "$f"
    echo "setup: removed $f: the machine's own deb-src entries find $SOURCE_PACKAGE"
  done
}

# Writes deb-src twins of the machine's own binary entries, so apt-get source can find packages;
# fails when there is nothing to write.
write_source_entries() {
  if [ -f "$SOURCE_ENTRIES" ] || [ -f "$SOURCE_ENTRIES_TWIN" ]; then return 1; fi
  local tmp="${SETUP_WORK:?}/entries" wrote=1
  : > "$tmp.sources"
  for f in "$SOURCE_PARTS"*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >> "$tmp.sources"
  done
  if [ -f "$SOURCE_LIST" ]; then
    awk '/^deb / { sub(/^deb /, "deb-src "); print }' "$SOURCE_LIST" > "$tmp.list"
    if [ -s "$tmp.list" ]; then install_readable "$tmp.list" "$SOURCE_ENTRIES_TWIN"; wrote=0; fi
  fi
  if [ -s "$tmp.sources" ]; then install_readable "$tmp.sources" "$SOURCE_ENTRIES"; wrote=0; fi
  for f in "$SOURCE_ENTRIES" "$SOURCE_ENTRIES_TWIN"; do
    [ -f "$f" ] && echo "setup: wrote $f: deb-src twins of the machine's entries, for $SOURCE_PACKAGE"
  done
  return "$wrote"
}

# Makes apt find the component's source package: with the machine's own entries when they do,
# after one refresh of the index when it is out of date, and only then with entries of its own.
ensure_source_entries() {
  source_package_found && return 0
  refresh_index_once || true
  source_package_found && return 0
  write_source_entries || return 0
  refresh_index || true
}

# Downloads the upstream tarball into the folder $1; the packaging part of the source package
# may not be served, only the tarball counts. apt's messages are in $1/apt.log.
download_tarball() {
  (cd "$1" && apt-get source --download-only "$SOURCE_PACKAGE" >"$1/apt.log" 2>&1) || true
  [ -f "$1/$TARBALL" ]
}

# The project's patch: the completion pop-up answers Window::Created, Destroy and Show itself,
# and the port's ElapsedTime keeps its start as a double. The file has CRLF line ends.
patch_component() {
  local header=$1
  perl -0pi -e '
    s/\tbool Created\(\) const/\tvirtual bool Created() const/ or die "Created\n";
    s/(\r?\n)\tvoid Destroy\(\);(\r?\n)\tbool HasFocus/$1\tvirtual void Destroy();$2\tbool HasFocus/ or die "Destroy\n";
    s/(\r?\n)\tvoid Show\(bool show=true\);/$1\tvirtual void Show(bool show=true);/ or die "Show\n";
    s/(class ElapsedTime \{\r?\n\tlong bigBit;\r?\n\tlong littleBit;(\r?\n))/$1\tdouble startTime;$2/ or die "ElapsedTime\n";
  ' "$header" || die "the project's patch does not apply to $header"
}

fetch_component() {
  if [ -f "$STAMP" ]; then return 0; fi
  ensure_source_entries
  local work="${SETUP_WORK:?}/component"
  rm -rf "$work"
  mkdir -p "$work"
  # An index from before the package moved names files the mirror no longer has.
  download_tarball "$work" || { refresh_index_once && download_tarball "$work"; } ||
    { cat "$work/apt.log" >&2; die "download of $TARBALL failed"; }
  local size sum
  size=$(stat -L -c %s "$work/$TARBALL")
  sum=$(sha256sum "$work/$TARBALL" | cut -d' ' -f1)
  [ "$size" = "$TARBALL_SIZE" ] && [ "$sum" = "$TARBALL_SHA256" ] ||
    die "$TARBALL has size $size and SHA-256 $sum; expected $TARBALL_SIZE and $TARBALL_SHA256"
  tar -xzf "$work/$TARBALL" -C "$work" --wildcards '*/wx-scintilla/src/scintilla/*' ||
    die "unpacking $TARBALL failed"
  local unpacked
  unpacked=$(echo "$work"/*/wx-scintilla/src/scintilla)
  [ -f "$unpacked/include/Scintilla.iface" ] || die "$TARBALL does not hold the editing component"
  patch_component "$unpacked/include/Platform.h"
  echo "$TARBALL_SHA256" > "$unpacked/.quenzil-ready"
  # Move into place only when complete, so a failure never leaves a half-unpacked tree.
  rm -rf "$DEST"
  mkdir -p "$(dirname "$DEST")"
  mv "$unpacked" "$DEST"
  echo "setup: editing component ready in $DEST"
}

# What the set-up changes in apt's source entries when the component is in place already.
tidy_source_entries() {
  remove_duplicate_source_entries
  mend_source_entries
}

main() {
  SETUP_WORK=$(mktemp -d)
  trap 'rm -rf "$SETUP_WORK"' EXIT
  install_packages
  tidy_source_entries
  fetch_component
}

# Sourced (by the set-up's tests), it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then main; fi
