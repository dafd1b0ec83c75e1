#pragma once
// The operating system's secure random source, for identities that must
// never repeat or be guessed (the installation id, wallet request ids). The
// gameplay random source is seeded and replayable, so it never makes these.
#include <cstddef>
#include <cstdint>
#include <string>

class ISecureRandom {
public:
    virtual ~ISecureRandom() = default;
    // Fills out with n unpredictable bytes.
    virtual void Fill(uint8_t* out, size_t n) = 0;
};

namespace Platform {
// The installed source; the operating system's when none is installed.
ISecureRandom& SecureRandom();
// count unpredictable bytes from SecureRandom() as lowercase hex.
std::string SecureRandomHex(size_t count);
}  // namespace Platform
