#!/usr/bin/env bash
# Sets up (packages, build), creates the embedded demo suite when it does
# not exist yet, and starts the movement program on it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HALVERN_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
suite="$build/suite"
if [ ! -f "$suite/Nolvane.Cfg/Nolvane.ini" ]; then
  "$build/bin/halvern-makesuite" --suite "$suite"
fi
# The demo officers and their passwords, as the last lines before the
# login dialog opens.
"$build/bin/halvern-makesuite" --suite "$suite" --show-officers || true
exec "$suite/NOLVANE.APP/Halvern/halvern" "$@"
