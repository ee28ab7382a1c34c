/*
 * Produces random numbers from one process-wide generator guarded by one mutex. Each public draw
 * takes the lock, advances the shared state and shapes the result; next32, uniform and unit all go
 * through next64, while uuidString goes through fill.
 */
#include "platform/base/Random.h"

#include <mutex>
#include <random>

namespace base {

namespace {

// xoshiro256** seeded through splitmix64: fast, good quality, and the same
// sequence for the same seed on every machine.
class Engine {
public:
    Engine() { reseedFromSystem(); }

    void seed(std::uint64_t s) {
        // splitmix takes s by reference and advances it, so the four state words differ even for
        // seed 0.
        for (auto& word : state_) word = splitmix(s);
    }

    void reseedFromSystem() {
        std::random_device device;
        std::uint64_t s = (std::uint64_t(device()) << 32) ^ device();
        std::uint64_t t = (std::uint64_t(device()) << 32) ^ device();
        seed(s ^ (t * 0x9E3779B97F4A7C15ull));
    }

    std::uint64_t next() {
        std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

private:
    // k must stay within 1 to 63, because shifting a 64-bit value by 64 is undefined.
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t state_[4] = {};
};

std::mutex& lock() {
    static std::mutex m;
    return m;
}

Engine& engine() {
    static Engine e;
    return e;
}

}  // namespace

std::uint64_t Random::next64() {
    std::lock_guard<std::mutex> guard(lock());
    return engine().next();
}

std::uint32_t Random::next32() { return static_cast<std::uint32_t>(next64() >> 32); }

std::uint32_t Random::uniform(std::uint32_t upperBound) {
    // Also keeps zero away from the modulo below.
    if (upperBound < 2) return 0;
    // Rejection sampling: no modulo bias.
    std::uint32_t threshold = static_cast<std::uint32_t>(-upperBound) % upperBound;
    // For upperBound 10 the threshold is 2^32 mod 10 = 6. Draws 0 to 5 are rejected, which leaves
    // 4294967290 values, a multiple of 10.
    while (true) {
        std::uint32_t r = next32();
        if (r >= threshold) return r % upperBound;
    }
}

// Keeps the top 53 bits, the precision of a double, and divides by 2^53, so the largest result
// stays below 1.
double Random::unit() { return static_cast<double>(next64() >> 11) * (1.0 / 9007199254740992.0); }

void Random::fill(void* bytes, std::size_t count) {
    auto* p = static_cast<unsigned char*>(bytes);
    // The mutex is not recursive, so the loop calls the engine directly; next64 would lock again.
    std::lock_guard<std::mutex> guard(lock());
    while (count) {
        std::uint64_t r = engine().next();
        // Bytes leave lowest first. A count of 3 still uses up one whole draw.
        for (int i = 0; i < 8 && count; ++i, --count) {
            *p++ = static_cast<unsigned char>(r);
            r >>= 8;
        }
    }
}

void Random::seed(std::uint64_t s) {
    std::lock_guard<std::mutex> guard(lock());
    engine().seed(s);
}

void Random::reseedFromSystem() {
    std::lock_guard<std::mutex> guard(lock());
    engine().reseedFromSystem();
}

std::string uuidString() {
    unsigned char b[16];
    Random::fill(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[b[i] >> 4]);
        out.push_back(hex[b[i] & 0xF]);
    }
    return out;
}

}  // namespace base
