#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. --sanitize: the same under ASan and UBSan.
set -euo pipefail
FARMYARD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$FARMYARD_ROOT/scripts/setup.sh"

buildDir="$FARMYARD_ROOT/build"
cmakeArgs=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  buildDir="$FARMYARD_ROOT/build-sanitize"
  cmakeArgs=(-DCMAKE_BUILD_TYPE=Debug -DFARMYARD_SANITIZE=ON -DFARMYARD_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

farmyard_install_packages
"$FARMYARD_ROOT/scripts/check_coroutines.sh"
farmyard_configure_and_build "$buildDir" "${cmakeArgs[@]}"
ctest --test-dir "$buildDir" -j "$(nproc)" --output-on-failure --timeout 120
