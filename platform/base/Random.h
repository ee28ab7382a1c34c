#pragma once

// The one random source of the process. Everything random — nonces,
// "randstr", UUIDs, arc4random-style draws — comes from here, so a test can
// fix it with Random::seed(n) (or a ScopedSeed) and get the same sequence.
// Unseeded, it is seeded from the operating system at first use.
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace base {

class Random {
public:
    // 64 / 32 random bits (arc4random).
    static std::uint64_t next64();
    static std::uint32_t next32();
    // Uniform in [0, upperBound) without bias (arc4random_uniform); 0 for 0.
    static std::uint32_t uniform(std::uint32_t upperBound);
    // Uniform in [0, 1).
    static double unit();
    static void fill(void* bytes, std::size_t count);

    // From now on the sequence is fixed by the seed (deterministic).
    static void seed(std::uint64_t seed);
    // Back to an unpredictable seed from the operating system.
    static void reseedFromSystem();

    // Seeds for the lifetime of the object, then reseeds from the system.
    class ScopedSeed {
    public:
        explicit ScopedSeed(std::uint64_t s) { Random::seed(s); }
        ~ScopedSeed() { Random::reseedFromSystem(); }
        ScopedSeed(const ScopedSeed&) = delete;
        ScopedSeed& operator=(const ScopedSeed&) = delete;
    };
};

// A random (version 4) UUID as the platform prints it: 36 upper-case
// characters, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string uuidString();

}  // namespace base
