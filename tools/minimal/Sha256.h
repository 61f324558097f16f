#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// SHA-256 (FIPS 180-4), fed in pieces.
class Sha256 {
public:
    Sha256();
    void add(const void* data, size_t length);
    std::array<std::uint8_t, 32> finish();

    // The digest of a file's content; nothing when it cannot be read.
    static std::optional<std::array<std::uint8_t, 32>> ofFile(const std::string& path);

private:
    void block(const std::uint8_t* bytes);
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer {};
    size_t m_buffered = 0;
    std::uint64_t m_length = 0;
};
