#!/usr/bin/env bash
# The compiler we build with (GCC 12) destroys a lambda or braced temporary made inside a
# co_await expression twice, freeing what it captured while the routine still uses it. Such
# code compiles and often seems to work, so it is refused here: name the wait first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
hits=$(grep -rnE 'co_await[^;]*(\[[^]]*\][[:space:]]*(\(|\{|mutable)|[A-Za-z_>][[:space:]]*\{)' \
    --include='*.cpp' --include='*.h' \
    engine core flow actors abilities items ui minigames media tools content app tests bench fuzz 2>/dev/null \
    | grep -v 'operator co_await' || true)
if [ -n "$hits" ]; then
    echo "A lambda or braced temporary inside co_await is destroyed twice by GCC 12; name the wait first:"
    echo "$hits"
    exit 1
fi
