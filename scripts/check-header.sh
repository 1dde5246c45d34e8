#!/bin/sh
# check-header.sh LIBRARY HEADER PROGRAM: the C header declares exactly the
# functions the library exports, and PROGRAM (built from the header alone and
# linked against the library) prints exactly those names, one a line.
set -eu
lib=$1
header=$2
program=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^$' | sort >"$tmp/exported"
# Declarations end with ";": drop comments and preprocessor lines, then take
# the name in front of each parameter list.
sed -e 's,/\*.*\*/,,' -e '/\/\*/,/\*\//d' -e '/^[[:space:]]*#/d' "$header" | tr '\n' ' ' | tr ';' '\n' |
  sed -n 's/.*[[:space:]*]\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*(.*/\1/p' | sort >"$tmp/declared"
"$program" | sort >"$tmp/bound"
status=0
if ! diff "$tmp/exported" "$tmp/declared" >"$tmp/diff"; then
  echo "$header declares other functions than $lib exports (<: exported only, >: declared only):"
  cat "$tmp/diff"
  status=1
fi
if ! diff "$tmp/exported" "$tmp/bound" >"$tmp/diff"; then
  echo "$program binds other functions than $lib exports (<: exported only, >: bound only):"
  cat "$tmp/diff"
  status=1
fi
[ $status -eq 0 ] && echo "$header declares every export of $lib: $(echo $(cat "$tmp/declared"))"
exit $status
