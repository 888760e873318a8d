#!/usr/bin/env bash
# Sets up (packages, build) and runs every test, then checks every T-SQL
# text the program sent during the tests against a T-SQL grammar
# (scripts/check-tsql.py): a text SQL Server would refuse fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HALVERN_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
cd "$build"
capture=$build/sql-capture
rm -rf "$capture"
mkdir -p "$capture"
status=0
HALVERN_SQL_CAPTURE=$capture ctest --output-on-failure -j "$(nproc)" --timeout 600 || status=$?
# Debian's python3, for which python3-sqlglot is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/scripts/check-tsql.py" "$capture" || status=1
exit $status
