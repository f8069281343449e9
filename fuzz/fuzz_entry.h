#pragma once

#include <cstddef>
#include <cstdint>

// Each target's check is an ordinary function, so that the normal build's tests replay the
// seeds through it; only the fuzzer build (FARMYARD_FUZZER) makes it libFuzzer's entry. A check
// returns 0 and aborts on a broken property, as libFuzzer expects.
#ifdef FARMYARD_FUZZER
#define FARMYARD_FUZZ_ENTRY(check)                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return check(data, size); }
#else
#define FARMYARD_FUZZ_ENTRY(check)
#endif
