#!/usr/bin/env bash
# Remakes content/video/splash.mp4 from the farm as the program draws it now (builds what it needs).
set -euo pipefail
FARMYARD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$FARMYARD_ROOT/scripts/setup.sh"
farmyard_install_packages
farmyard_configure "$FARMYARD_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
farmyard_build "$FARMYARD_ROOT/build" make_splash_video
"$FARMYARD_ROOT/build/make_splash_video" "$FARMYARD_ROOT/content/video/splash.mp4"
