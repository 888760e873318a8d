#!/usr/bin/env bash
# Sets up (packages, build) and runs every test, then checks every T-SQL
# text the program sent during the tests against a T-SQL grammar
# (scripts/check-tsql.py): a text SQL Server would refuse fails the run.
# Then the platform's tests run again built with the sanitizers.
#
#   bash scripts/run-tests.sh              the build in build/
#   bash scripts/run-tests.sh --sanitize   the same tests built with
#       AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/:
#       a memory fault or undefined behaviour fails its test with the report
#
# HALVERN_JOBS bounds the parallel build and test jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sanitize=0
for arg in "$@"; do
  case $arg in
    --sanitize) sanitize=1 ;;
    *)
      echo "usage: bash scripts/run-tests.sh [--sanitize]" >&2
      exit 2
      ;;
  esac
done
jobs=${HALVERN_JOBS:-$(nproc)}
timeout=600
if [ $sanitize -eq 1 ]; then
  build=${HALVERN_BUILD_DIR:-$root/build-sanitize}
  HALVERN_BUILD_DIR=$build bash "$root/scripts/setup.sh" -DHALVERN_SANITIZE=ON
  # Leaks are not reported: Qt, GLib and PulseAudio keep allocations of
  # their own until exit. A report names its source lines.
  export ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
  # The checked programs run slower: the build gives every test six times
  # its time limit; this is the limit of a test that sets none.
  timeout=1800
else
  build=${HALVERN_BUILD_DIR:-$root/build}
  HALVERN_BUILD_DIR=$build bash "$root/scripts/setup.sh"
fi
cd "$build"
capture=$build/sql-capture
rm -rf "$capture"
mkdir -p "$capture"
status=0
# Each slice of the editors' sweeps leaves its counts here (windows,
# actions, conditions, findings): printed after the tests.
rm -rf "$build/sweep-counts"
HALVERN_SQL_CAPTURE=$capture ctest --output-on-failure -j "$jobs" --timeout $timeout || status=$?
if [ -d "$build/sweep-counts" ]; then
  echo "The sweep's counts per slice:"
  cat "$build"/sweep-counts/*.txt | sort
fi
# Debian's python3, for which python3-sqlglot is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/scripts/check-tsql.py" "$capture" || status=1
# The platform's tests (the database, data editor, report, picture and
# system layers every window's editors pass) run once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/:
# a memory fault or undefined behaviour there fails the run. The whole
# suite built so takes too long for every run; --sanitize runs it all.
if [ $sanitize -eq 0 ]; then
  sanitized=$root/build-sanitize
  cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=${HALVERN_BUILD_TYPE:-RelWithDebInfo} \
    -DHALVERN_SANITIZE=ON >/dev/null
  if cmake --build "$sanitized" -j "$jobs" --target tests_platform; then
    (cd "$sanitized" &&
      ASAN_OPTIONS=detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS} \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS} \
      ctest --output-on-failure -j "$jobs" --timeout 1800 -R '^platform_') || status=1
  else
    status=1
  fi
fi
exit $status
