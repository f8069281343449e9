#!/usr/bin/env bash
# Builds everything with clang, the fuzz targets too, and replays each target's seeds through
# it once, so that the clang build and the fuzz build keep working. Installs clang if missing.
set -euo pipefail
FARMYARD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$FARMYARD_ROOT/scripts/setup.sh"

farmyard_install_packages
farmyard_install_packages "${FARMYARD_FUZZ_PACKAGES[@]}"
buildDir="$FARMYARD_ROOT/build-fuzz"
farmyard_configure_and_build "$buildDir" -DCMAKE_CXX_COMPILER=clang++ -DFARMYARD_FUZZ=ON -DFARMYARD_BENCH=OFF

# target: its seed folder under fuzz/seeds
declare -A seeds=(
  [storage_load_fuzz]=storage [preferences_load_fuzz]=preferences [skeleton_text_fuzz]=skeleton_text
  [wav_clip_fuzz]=wav [date_text_fuzz]=date_text [input_session_fuzz]=input_session [farm_slot_fuzz]=farm_slot [video_file_fuzz]=video
)
for target in $(printf '%s\n' "${!seeds[@]}" | sort); do
  files=("$FARMYARD_ROOT/fuzz/seeds/${seeds[$target]}"/*)
  log="$buildDir/$target.seeds.txt"
  # Each file once; a failing property or a sanitizer's report stops with the output shown.
  "$buildDir/fuzz/$target" -rss_limit_mb=4096 -timeout=120 "${files[@]}" > "$log" 2>&1 || { cat "$log"; exit 1; }
  echo "$target: ${#files[@]} seeds replayed"
done
