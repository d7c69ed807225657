#!/usr/bin/env bash
# Checks that a user without root reads the apt source entries the set-up wrote: under sudo,
# apt-get source runs as that user. Run as root, it checks as "nobody"; exits 77 (skipped) where
# there is no such user to check as.
set -euo pipefail

PACKAGE=libwx-scintilla-perl
ENTRIES=(/etc/apt/sources.list.d/quenzil-deb-src.sources /etc/apt/sources.list.d/quenzil-deb-src.list)
CHECK_USER=nobody

if [ "$(id -u)" -ne 0 ]; then
  as_user() { "$@"; }
  CHECK_USER=$(id -un)
elif command -v runuser >/dev/null && id -u "$CHECK_USER" >/dev/null 2>&1; then
  as_user() { runuser -u "$CHECK_USER" -- "$@"; }
else
  echo "skipped: no user without root to read the source entries as"
  exit 77
fi

status=0
for f in "${ENTRIES[@]}"; do
  [ -f "$f" ] || continue
  if ! as_user test -r "$f"; then
    echo "$f cannot be read by $CHECK_USER: $(stat -c '%A %U' "$f")"
    status=1
  fi
done

listing=$(cd / && as_user apt-cache showsrc "$PACKAGE" 2>&1) || true
if ! grep -q "^Package: $PACKAGE\$" <<<"$listing"; then
  echo "as $CHECK_USER, apt-cache showsrc $PACKAGE finds no source package:"
  grep -E '^(W|E):' <<<"$listing" || true
  status=1
fi
[ "$status" -eq 0 ] && echo "as $CHECK_USER, apt reads the source entries and finds $PACKAGE"
exit "$status"
