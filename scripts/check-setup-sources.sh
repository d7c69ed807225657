#!/usr/bin/env bash
# Checks the set-up's apt source entries against a fake apt root per case (APT_CONFIG moves every
# apt folder into a fresh temporary folder, its repository a local one): it adds entries only
# when apt finds no source package without them, removes its own duplicates, refreshes a stale
# index once, says what it changes, and leaves no work folder behind. The machine's apt is not
# touched and no network is used. Needs root (apt-get update); exits 77 (skipped) without it.
set -euo pipefail

SETUP=$(cd "$(dirname "$0")" && pwd)/setup.sh
PACKAGE=libwx-scintilla-perl
TARBALL=libwx-scintilla-perl_0.39.orig.tar.gz

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: apt-get update needs root, even in a fake apt root"
  exit 77
fi

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# A fresh fake apt root in $1: no source entries, an empty index, and a local repository whose
# Sources index offers the component's source package with its tarball in pool/$2.
make_root() {
  local root=$1 pool=$2
  mkdir -p "$root"/etc/apt/{sources.list.d,apt.conf.d,preferences.d} "$root"/state/lists/partial \
    "$root"/cache/archives/partial "$root/repo/pool/$pool" "$root/tmp"
  printf 'not the real tarball\n' > "$root/repo/pool/$pool/$TARBALL"
  : > "$root/repo/Packages"
  publish "$root" "$pool"
  cat > "$root/apt.conf" <<CONF
Dir::Etc "$root/etc/apt";
Dir::State "$root/state";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$root/cache";
APT::Sandbox::User "root";
CONF
}

# Writes the repository's Sources index with the tarball in pool/$2.
publish() {
  local root=$1 pool=$2 file="$1/repo/pool/$2/$TARBALL"
  cat > "$root/repo/Sources" <<SOURCES
Package: $PACKAGE
Binary: $PACKAGE
Version: 0.39-1
Maintainer: Nobody <nobody@example.org>
Architecture: any
Format: 3.0 (quilt)
Directory: pool/$pool
Checksums-Sha256:
 $(sha256sum "$file" | cut -d' ' -f1) $(stat -c %s "$file") $TARBALL

SOURCES
}

# Source entries for the local repository, one-line and deb822 forms.
line_entry() { echo "$1 [trusted=yes] file:$FAKE/repo ./"; }
deb822_entry() { printf 'Types: %s\nURIs: file:%s/repo\nSuites: ./\nTrusted: yes\n' "$1" "$FAKE"; }

# The set-up's own entries as an earlier run wrote them, mode 0644 unless $1 says otherwise.
own_entries() {
  deb822_entry deb-src > "$FAKE/etc/apt/sources.list.d/quenzil-deb-src.sources"
  chmod "${1:-0644}" "$FAKE/etc/apt/sources.list.d/quenzil-deb-src.sources"
}

apt_update() { apt-get update -q >"$FAKE/update.log" 2>&1; }

# Runs the set-up's steps for the source entries in a subshell, as main runs them; prints what
# they print.
run_steps() {
  (
    # shellcheck source=setup.sh
    source "$SETUP"
    SETUP_WORK=$(mktemp -d)
    tidy_source_entries
    ensure_source_entries
    rm -rf "$SETUP_WORK"
  ) 2>&1 | grep -v -E '^(Get|Hit|Ign|Reading|Fetched|[0-9]+ packages|All packages|Building|N:)' || true
}

# What the case leaves: the set-up's files in sources.list.d with their modes, whether apt finds
# the source package, and apt's warnings about entries configured twice.
outcome() {
  local files
  files=$(cd "$FAKE/etc/apt/sources.list.d" && stat -c '%a %n' quenzil-* 2>/dev/null || true)
  echo "own files: ${files:-none}"
  if apt-cache showsrc "$PACKAGE" 2>/dev/null | grep -q "^Package: $PACKAGE\$"; then
    echo "apt finds $PACKAGE"
  else
    echo "apt finds no $PACKAGE"
  fi
  apt-get update -q 2>&1 | grep -c 'configured multiple times' | sed 's/$/ duplicate warnings/'
}

status=0
check() {
  local name=$1 expected=$2 actual=$3
  if [ "$actual" = "$expected" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /' || true
    status=1
  fi
}

ENTRIES=/etc/apt/sources.list.d/quenzil-deb-src.sources

# Each case: its name, how the machine's sources and index stand, and what the set-up prints
# and leaves.
case_machine_list_has_deb_src() {
  line_entry deb > "$FAKE/etc/apt/sources.list"; line_entry deb-src >> "$FAKE/etc/apt/sources.list"; apt_update
}
case_machine_deb822_has_deb_src() {
  deb822_entry 'deb deb-src' > "$FAKE/etc/apt/sources.list.d/machine.sources"; apt_update
}
case_machine_deb_src_index_emptied() {
  deb822_entry 'deb deb-src' > "$FAKE/etc/apt/sources.list.d/machine.sources"
}
case_machine_has_binary_entries_only() {
  deb822_entry deb > "$FAKE/etc/apt/sources.list.d/machine.sources"; apt_update
}
case_machine_list_has_binary_entries_only() {
  line_entry deb > "$FAKE/etc/apt/sources.list"; apt_update
}
case_own_entries_index_emptied() {
  deb822_entry deb > "$FAKE/etc/apt/sources.list.d/machine.sources"; own_entries
}
case_own_entries_beside_the_machines_deb_src() {
  line_entry deb-src > "$FAKE/etc/apt/sources.list"; own_entries; apt_update
}
case_own_entries_alone() {
  deb822_entry deb > "$FAKE/etc/apt/sources.list.d/machine.sources"; own_entries; apt_update
}
case_own_entries_readable_by_root_alone() {
  deb822_entry deb > "$FAKE/etc/apt/sources.list.d/machine.sources"; own_entries 0600; apt_update
}

found_once="own files: none
apt finds $PACKAGE
0 duplicate warnings"
own_found="own files: 644 quenzil-deb-src.sources
apt finds $PACKAGE
0 duplicate warnings"
CASES=(
  "machine_list_has_deb_src" "" "$found_once"
  "machine_deb822_has_deb_src" "" "$found_once"
  "machine_deb_src_index_emptied" "setup: refreshing apt's package index" "$found_once"
  "machine_has_binary_entries_only" "setup: refreshing apt's package index
setup: wrote $ENTRIES: deb-src twins of the machine's entries, for $PACKAGE
setup: refreshing apt's package index" "$own_found"
  "machine_list_has_binary_entries_only" "setup: refreshing apt's package index
setup: wrote ${ENTRIES%.sources}.list: deb-src twins of the machine's entries, for $PACKAGE
setup: refreshing apt's package index" "own files: 644 quenzil-deb-src.list
apt finds $PACKAGE
0 duplicate warnings"
  "own_entries_index_emptied" "setup: refreshing apt's package index" "$own_found"
  "own_entries_beside_the_machines_deb_src" "setup: removed $ENTRIES: the machine's own deb-src entries find $PACKAGE" "$found_once"
  "own_entries_alone" "" "$own_found"
  "own_entries_readable_by_root_alone" "setup: made $ENTRIES readable by every user (mode 0644)" "$own_found"
)

for ((i = 0; i < ${#CASES[@]}; i += 3)); do
  name=${CASES[i]}
  FAKE="$SCRATCH/$name"
  make_root "$FAKE" old
  export APT_CONFIG="$FAKE/apt.conf"
  "case_$name"
  printed=$(run_steps | sed "s|$FAKE||g")
  check "$name: what the set-up prints" "${CASES[i+1]}" "$printed"
  check "$name: what it leaves" "${CASES[i+2]}" "$(outcome)"
done

# A stale index names a tarball the repository has moved: the download is tried again after one
# refresh, and gets as far as the tarball's checksum.
FAKE="$SCRATCH/stale_index"
make_root "$FAKE" old
export APT_CONFIG="$FAKE/apt.conf"
deb822_entry 'deb deb-src' > "$FAKE/etc/apt/sources.list.d/machine.sources"
apt_update
# apt links a local repository's index rather than copying it: keep a copy, as from a mirror.
for list in "$FAKE"/state/lists/*Sources; do cp --remove-destination "$(readlink -f "$list")" "$list"; done
mkdir -p "$FAKE/repo/pool/new"
mv "$FAKE/repo/pool/old/$TARBALL" "$FAKE/repo/pool/new/"
publish "$FAKE" new
printed=$(
  source "$SETUP"
  SETUP_WORK=$(mktemp -d -p "$FAKE/tmp")
  DEST="$FAKE/component" STAMP="$FAKE/component/.quenzil-ready"
  fetch_component 2>&1 | grep -E '^setup:' | sed -E 's/SHA-256 [0-9a-f]+/SHA-256 …/'
) || true
check "stale index: the download is tried again after a refresh" "setup: refreshing apt's package index
setup: $TARBALL has size 21 and SHA-256 …; expected 848565 and d6d67528a55552bb3fda2a1f22058c6c94a05eaf632dba5331afb3390defe0ea" "$printed"

# The set-up run in a clone of its own that fails (the tarball is not the real one) leaves no
# work folder in the temporary folder.
FAKE="$SCRATCH/failed_run"
make_root "$FAKE" old
export APT_CONFIG="$FAKE/apt.conf"
deb822_entry 'deb deb-src' > "$FAKE/etc/apt/sources.list.d/machine.sources"
apt_update
mkdir -p "$FAKE/clone/scripts"
cp "$SETUP" "$FAKE/clone/scripts/"
if TMPDIR="$FAKE/tmp" bash "$FAKE/clone/scripts/setup.sh" >"$FAKE/run.log" 2>&1; then
  check "failed run: the set-up fails" "failed" "succeeded"
fi
check "failed run: nothing left in the temporary folder" "" "$(ls -A "$FAKE/tmp")"

exit "$status"
