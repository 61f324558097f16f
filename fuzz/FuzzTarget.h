#pragma once
// Each fuzz target defines LLVMFuzzerTestOneInput and is built two ways: with
// clang's libFuzzer (scripts/fuzz.sh), and with replay_main.cpp, which runs
// the target's seed corpus as an ordinary test. A broken expectation aborts,
// so that both builds report it.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray fuzzInput(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

#define FUZZ_EXPECT(condition)                                                                 \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
