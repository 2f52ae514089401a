// Fuzz entry for the payload decoder: any input must either decode to exactly what the encoder
// would write, or fail with the storage error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/data/checksum.hpp"
#include "app/data/payload_codec.hpp"
#include "engine/io/storage_error.hpp"

namespace {

void Check(std::span<const std::uint8_t> input) {
    try {
        const app::PixelPhotoHolderBytesMulti list = app::DecodePayload(input);
        const std::vector<std::uint8_t> again = app::EncodePayload(list);
        if (!std::equal(again.begin(), again.end(), input.begin(), input.end())) std::abort();
    } catch (const engine::StorageError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check({data, size});
    // Random bytes almost never carry a matching checksum; a second run with one fixed up lets
    // the fuzzer reach the structural checks behind it.
    if (size >= 4) {
        std::vector<std::uint8_t> fixed(data, data + size);
        const std::uint32_t crc = app::Crc32c({fixed.data(), size - 4});
        for (int i = 0; i < 4; ++i) fixed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        Check(fixed);
    }
    return 0;
}
