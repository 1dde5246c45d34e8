#!/bin/sh
# check-exports.sh LIBRARY VERSION-SCRIPT: the library's dynamic symbol table
# defines exactly the names the version script makes global.
set -eu
lib=$1
map=$2
expected=$(sed -n '/global:/,/local:/p' "$map" | sed 's/global://; s/local:.*//' | tr ';' '\n' | tr -d ' \t' |
  grep -v '^$' | sort)
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^$' | sort)
if [ "$expected" != "$actual" ]; then
  echo "exports of $lib differ from $map:"
  printf '%s\n' "$expected" >/tmp/expected.$$
  printf '%s\n' "$actual" | diff /tmp/expected.$$ - || true
  rm -f /tmp/expected.$$
  exit 1
fi
echo "$lib exports only: $(echo $actual)"
