#!/usr/bin/env bash
# Fails when a foundation folder includes a header of a folder above it, or
# when core code (outside ui/ and the programs' mains in app/) includes a
# window header or Qt Widgets.
set -u
cd "$(dirname "$0")/.."
layers=(log values text settings db files catalog)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  above=("${layers[@]:i+1}")
  above+=(nodedata ui root)
  pattern="#include \"foundation/($(IFS='|'; echo "${above[*]}"))/"
  if grep -rnE "$pattern" "foundation/${layers[i]}"; then
    echo "foundation/${layers[i]} includes a layer above it" >&2
    status=1
  fi
done
core=$(find . -path ./build\* -prune -o \( -name '*.h' -o -name '*.cpp' \) -print |
  grep -vE '/ui/|/app/|^\./(tests|bench|demo)/|^\./build')
if grep -nE '#include (<Q(Widgets|Dialog|Widget|MainWindow|MessageBox)|"[a-z-]+/(.*/)?ui/)' $core; then
  echo "core code includes window code" >&2
  status=1
fi
exit $status
