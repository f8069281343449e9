#!/usr/bin/env bash
# Builds and runs the program. Options: --headless, --frames N, --data-dir DIR, --screenshot FILE, --input FILE.
set -euo pipefail
FARMYARD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$FARMYARD_ROOT/scripts/setup.sh"

farmyard_install_packages
farmyard_configure_and_build "$FARMYARD_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
exec "$FARMYARD_ROOT/build/farmyard" "$@"
