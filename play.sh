#!/usr/bin/env bash
# Builds the program alone and runs it. Options: --headless, --frames N, --data-dir DIR, --screenshot FILE,
# --input FILE, --help.
set -euo pipefail
FARMYARD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$FARMYARD_ROOT/scripts/setup.sh"

farmyard_install_packages
if [ -f "$FARMYARD_ROOT/build/build.ninja" ]; then
  echo "Building the program in build/"
else
  echo "Building the program in build/ for the first time; this takes a few minutes"
fi
farmyard_configure "$FARMYARD_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
farmyard_build "$FARMYARD_ROOT/build" farmyard
exec "$FARMYARD_ROOT/build/farmyard" "$@"
