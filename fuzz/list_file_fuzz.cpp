// Fuzz entry for the batch tool's list file reader: any text is either refused with the storage
// error, or every record it gives can be stored as a payload and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/data/payload_codec.hpp"
#include "app/photo/list_file.hpp"
#include "engine/io/storage_error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::PixelArtPhotoHolderMulti list;
    try {
        list = app::ReadListFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::StorageError&) {
        return 0;
    }
    // Accepted means storable: the payload encoder refuses nothing the reader let through.
    const app::PixelPhotoHolderBytesMulti form = app::ToStorageForm(list);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = app::EncodePayload(form);
    } catch (const engine::StorageError&) {
        std::abort();
    }
    if (app::EncodePayload(app::DecodePayload(bytes)) != bytes) std::abort();
    return 0;
}
