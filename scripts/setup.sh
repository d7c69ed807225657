#!/usr/bin/env bash
# Installs the build's Debian packages and fetches the editing component (Scintilla 3.0.x)
# from Debian's libwx-scintilla-perl source package into third_party/scintilla.
# Idempotent: a second run finds everything in place and does nothing.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEST="$ROOT/third_party/scintilla"
TARBALL=libwx-scintilla-perl_0.39.orig.tar.gz
TARBALL_SHA256=d6d67528a55552bb3fda2a1f22058c6c94a05eaf632dba5331afb3390defe0ea
TARBALL_SIZE=848565
STAMP="$DEST/.quenzil-ready"
SOURCE_ENTRIES=/etc/apt/sources.list.d/quenzil-deb-src.sources
SOURCE_ENTRIES_TWIN=/etc/apt/sources.list.d/quenzil-deb-src.list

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

# Mends the source entries an earlier set-up left readable by root alone.
mend_source_entries() {
  for f in "$SOURCE_ENTRIES" "$SOURCE_ENTRIES_TWIN"; do
    if [ -f "$f" ] && [ "$(stat -c %a "$f")" != 644 ]; then as_root chmod 0644 "$f"; fi
  done
}

# Writes deb-src twins of the machine's own binary entries, so apt-get source can find packages.
enable_source_entries() {
  if [ -f "$SOURCE_ENTRIES" ] || [ -f "$SOURCE_ENTRIES_TWIN" ]; then return 0; fi
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Enabled: *no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >> "$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '/^deb / { sub(/^deb /, "deb-src "); print }' /etc/apt/sources.list > "$tmp.list"
    if [ -s "$tmp.list" ]; then install_readable "$tmp.list" "$SOURCE_ENTRIES_TWIN"; fi
    rm -f "$tmp.list"
  fi
  [ -s "$tmp" ] && install_readable "$tmp" "$SOURCE_ENTRIES"
  rm -f "$tmp"
  as_root apt-get update -q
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
  enable_source_entries
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  # The packaging part of the source package may not be served; only the upstream tarball counts.
  (cd "$work" && apt-get source --download-only libwx-scintilla-perl >"$work/apt.log" 2>&1) || true
  [ -f "$work/$TARBALL" ] || { cat "$work/apt.log" >&2; die "download of $TARBALL failed"; }
  local size sum
  size=$(stat -c %s "$work/$TARBALL")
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

install_packages
mend_source_entries
fetch_component
