#!/usr/bin/env bash
# The compiler we build with (GCC 12) destroys a lambda or braced temporary made inside a
# co_await expression twice, freeing what it captured while the routine still uses it. Such
# code compiles and often seems to work, so it is refused here: name the wait first.
# The scanner must run before the build, so it is compiled here, again only when it changes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scanner="$root/scripts/check_coroutines"
tool="$root/build/check_coroutines"

stale=0
[ -x "$tool" ] || stale=1
for source in "$scanner"/*.cpp "$scanner"/*.h; do
  if [ "$source" -nt "$tool" ]; then stale=1; fi
done
if [ "$stale" -eq 1 ]; then
  mkdir -p "$(dirname "$tool")"
  # A private name, then a rename: two checks running at once never see half a program.
  ${CMAKE_CXX_COMPILER_LAUNCHER:-} g++ -std=c++20 -O2 -Wall -Wextra -Werror -I "$root" \
    -o "$tool.$$" "$scanner/await_scan.cpp" "$scanner/main.cpp"
  mv -f "$tool.$$" "$tool"
fi
"$tool" "$root"
