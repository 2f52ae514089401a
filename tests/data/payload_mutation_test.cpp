#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/data/payload_codec.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/data/payload_test_util.hpp"

namespace app {
namespace {

// splitmix64: the same sequence on every platform and standard library.
struct Rng {
    std::uint64_t s;
    std::uint64_t Next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> b, Rng& rng) {
    const int edits = 1 + static_cast<int>(rng.Below(4));
    for (int e = 0; e < edits && !b.empty(); ++e) {
        const std::size_t at = rng.Below(b.size());
        switch (rng.Below(6)) {
            case 0: b[at] ^= std::uint8_t(1u << rng.Below(8)); break;
            case 1: b[at] = std::uint8_t(rng.Next()); break;
            case 2: b[at] = rng.Below(2) ? 0xFF : 0x00; break;
            case 3: b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + 1 + rng.Below(8))); break;
            case 4: b.insert(b.begin() + at, std::uint8_t(rng.Next())); break;
            case 5: b.resize(at); break;
        }
    }
    return b;
}

// Whatever the damage, decoding either fails with the storage error or yields exactly what an
// encoder would have written: there is no third outcome (a crash, another exception, a record
// that breaks its invariants).
void ExpectCleanOutcome(const std::vector<std::uint8_t>& bytes) {
    try {
        const PixelPhotoHolderBytesMulti list = DecodePayload(bytes);
        EXPECT_EQ(EncodePayload(list), bytes);
    } catch (const engine::StorageError&) {
    }
}

TEST(PayloadMutation, EveryDamagedPayloadFailsCleanly) {
    const std::vector<std::uint8_t> good =
        EncodePayload({{testing::SamplePicture(1, 3, 4), std::nullopt, testing::SamplePicture(2, 2, 5)}});
    Rng rng{20240601};
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        std::vector<std::uint8_t> bytes = Mutate(good, rng);
        // Half keep their broken checksum; the other half get a matching one so the damage
        // reaches the structural checks.
        if (i % 2) testing::FixChecksum(bytes);
        ExpectCleanOutcome(bytes);
    }
}

TEST(PayloadMutation, EveryTruncationFailsCleanly) {
    const std::vector<std::uint8_t> good = EncodePayload({{testing::SamplePicture(1, 3, 4), std::nullopt}});
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + n);
        EXPECT_THROW(DecodePayload(bytes), engine::StorageError);
        testing::FixChecksum(bytes);
        EXPECT_THROW(DecodePayload(bytes), engine::StorageError);
    }
}

}  // namespace
}  // namespace app
