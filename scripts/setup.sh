#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, then configures and builds.
# Idempotent: packages already present are not installed again, and the
# build is incremental. Arguments go to CMake's configure step
# (-DHALVERN_SANITIZE=ON); HALVERN_JOBS bounds the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HALVERN_BUILD_DIR:-$root/build}

wanted=$(cat "$root"/scripts/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The FreeTDS ODBC driver: its package registers it with unixODBC only when
# odbcinst was there before it; register it here when it is missing.
if command -v odbcinst >/dev/null 2>&1 && [ -f /usr/share/tdsodbc/odbcinst.ini ] &&
   ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${HALVERN_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" -j "${HALVERN_JOBS:-$(nproc)}"
