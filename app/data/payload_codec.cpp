/*
 * Converts a list of pictures between the records used in memory and a checksummed binary payload,
 * by way of a storage form that keeps the four color channels in separate arrays. On the way out
 * ToStorageForm splits the colors, then EncodePayload checks and measures the pictures before it
 * writes a buffer of exactly that size. On the way in DecodePayload verifies the checksum, reads
 * and checks the pictures one after another, and FromStorageForm joins the colors again. Empty
 * slots are kept in both directions, so a picture's index in the list does not change. Bad data
 * ends in a StorageError that names the slot where there is one.
 */
#include "app/data/payload_codec.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "app/data/checksum.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

constexpr std::uint8_t kMagic[4] = {'P', 'X', 'H', 'B'};
// Magic 4, version 2, flags 2 and slot count 4 bytes.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChecksumSize = 4;
constexpr std::uint8_t kEmptySlot = 0;
constexpr std::uint8_t kPictureSlot = 1;

[[noreturn]] void Fail(const std::string& why) { throw engine::StorageError("damaged picture payload: " + why); }

// Stands for a record checked on its own, outside a list, so the message carries no picture
// number.
constexpr std::size_t kNoSlot = SIZE_MAX;

[[noreturn]] void FailSlot(std::size_t slot, const std::string& why) {
    Fail(slot == kNoSlot ? why : "picture " + std::to_string(slot) + ": " + why);
}

// Reverses the bytes of a value on big-endian machines, as the payload is little-endian. Only
// sizes of 1, 2 and 4 bytes work; bit_cast does not compile for others.
template <class T>
T ByteSwap(T v) {
    if constexpr (sizeof(T) == 1) {
        return v;
    } else {
        using U = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
        U u = std::bit_cast<U>(v);
        U r = 0;
        // Takes the bytes from the lowest up and pushes them in from the right: 0x1234 gives 0x34,
        // then 0x3412.
        for (std::size_t i = 0; i < sizeof(T); ++i) r = U(r << 8) | U((u >> (8 * i)) & 0xFF);
        return std::bit_cast<T>(r);
    }
}

// Fills a buffer whose full size is given up front; `at_` is the next free byte. Nothing here
// checks for room, so the size passed in must cover all that is put, plus the four bytes of the
// checksum.
class Writer {
public:
    explicit Writer(std::size_t size) : out_(size) {}

    template <class T>
    void Put(T v) {
        if constexpr (std::endian::native != std::endian::little) v = ByteSwap(v);
        std::memcpy(out_.data() + at_, &v, sizeof(T));
        at_ += sizeof(T);
    }

    template <class T>
    void PutArray(const std::vector<T>& values) {
        if constexpr (std::endian::native == std::endian::little) {
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!values.empty()) std::memcpy(out_.data() + at_, values.data(), values.size() * sizeof(T));
            at_ += values.size() * sizeof(T);
        } else {
            for (T v : values) Put(v);
        }
    }

    // Closes the payload with the checksum of everything put so far and hands the buffer over, so
    // the writer is spent after this call.
    std::vector<std::uint8_t> Finish() {
        Put(Crc32c(std::span<const std::uint8_t>(out_.data(), at_)));
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::size_t at_ = 0;
};

// Walks over bytes that the caller owns and must keep alive. Reads go through Need first, so
// running out of data throws instead of reading past `end_`. The `slot` arguments serve only the
// error message.
class Reader {
public:
    Reader(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}

    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

    template <class T>
    T Get(std::size_t slot) {
        Need(sizeof(T), slot);
        T v;
        // Values follow each other without padding, so they may be unaligned and are copied out
        // rather than read through a cast pointer.
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        if constexpr (std::endian::native != std::endian::little) v = ByteSwap(v);
        return v;
    }

    // Checks the length against what is left before allocating, so a damaged length cannot ask
    // for gigabytes.
    template <class T>
    void GetArray(std::vector<T>& out, std::size_t count, std::size_t slot) {
        Need(count * sizeof(T), slot);
        out.resize(count);
        if constexpr (std::endian::native == std::endian::little) {
            if (count) std::memcpy(out.data(), p_, count * sizeof(T));
            p_ += count * sizeof(T);
        } else {
            for (auto& v : out) v = Get<T>(slot);
        }
    }

private:
    // Compares lengths instead of moving the pointer first, as a pointer past the end of the data
    // would already be invalid.
    void Need(std::size_t n, std::size_t slot) {
        if (n > Left()) FailSlot(slot, "data ends early");
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Must match what EncodePayload writes for a picture, tag byte included, because Writer relies on
// it. A 2 x 2 picture with three colors takes 1 + 12 + 4 + 4 + 48 + 4 + 8 + 4 + 4 = 89 bytes.
std::size_t EncodedSize(const PixelPhotoHolderBytes& r) {
    return 1 + 3 * 4 + 4 + 4 + 4 * 4 * r.colorsR.size() + 4 + 2 * r.fields.size() + 4 + r.isColored.size();
}

bool IsFlag(std::uint8_t v) { return v <= 1; }

// NaN, infinities and negative channels draw as nothing sensible and poison every blend.
bool ChannelsValid(const PixelPhotoHolderBytes& r) {
    // A NaN fails the comparison with 0, so the negated test catches it along with the negatives,
    // and isfinite is left to stop infinity.
    for (const auto* channel : {&r.colorsR, &r.colorsG, &r.colorsB, &r.colorsA})
        for (float v : *channel)
            if (!(v >= 0.0f) || !std::isfinite(v)) return false;
    return true;
}

// Scanned in fixed blocks without branches so the compiler vectorises the loops even at its
// cheapest cost model; these scans visit every cell of every picture loaded.
constexpr std::size_t kBlock = 64;

bool CellsValid(const std::vector<std::int16_t>& fields, std::size_t paletteSize) {
    // -1 .. paletteSize - 1 shifted by one is 0 .. paletteSize; anything below wraps above it.
    const std::uint16_t limit = static_cast<std::uint16_t>(paletteSize);
    const std::int16_t* v = fields.data();
    const std::size_t n = fields.size();
    // With three colors the limit is 3: -1 becomes 0 and 2 becomes 3, which pass, while 3 becomes
    // 4 and -2 becomes 65535, which do not. Failures are gathered in `bad` and looked at once at
    // the end.
    std::uint16_t bad = 0;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) bad |= std::uint16_t(std::uint16_t(v[i + k] + 1) > limit);
    }
    // The last cells, fewer than a block.
    for (; i < n; ++i) bad |= std::uint16_t(std::uint16_t(v[i] + 1) > limit);
    return bad == 0;
}

// ORs all flags together: the result exceeds 1 exactly when some flag has a bit above the lowest,
// as in 0 | 1 | 2 = 3. No flags at all count as valid.
bool FlagsValid(const std::vector<std::uint8_t>& flags) {
    const std::uint8_t* v = flags.data();
    const std::size_t n = flags.size();
    std::uint8_t acc = 0;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) acc |= v[i + k];
    }
    for (; i < n; ++i) acc |= v[i];
    return acc <= 1;
}

std::string CellCountText(std::int32_t w, std::int32_t h) {
    // Widened before multiplying, so the product is not computed in 32 bits. A 4 x 3 picture reads
    // "12 (4 x 3)".
    return std::to_string(static_cast<std::int64_t>(w) * h) + " (" + std::to_string(w) + " x " + std::to_string(h) +
           ")";
}

bool SideValid(std::int32_t side) { return side >= 1 && side <= kMaxPictureSide; }

// Has to run before the sides are multiplied as std::size_t, where a negative one would turn into
// a huge count.
void CheckSizes(std::int32_t width, std::int32_t height, std::size_t slot) {
    if (!SideValid(width) || !SideValid(height)) {
        FailSlot(slot, "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1.." +
                           std::to_string(kMaxPictureSide));
    }
}

// Checks a record before it is written, with the same limits ReadPicture applies when reading. The
// order matters: later tests use the sides and the palette length that earlier ones have accepted.
void Validate(const PixelPhotoHolderBytes& r, std::size_t slot) {
    CheckSizes(r.width, r.height, slot);
    const std::size_t n = r.colorsR.size();
    // One length is written for all four channels, and EncodedSize counts 16 bytes per red entry,
    // so the channels must be equally long.
    if (r.colorsG.size() != n || r.colorsB.size() != n || r.colorsA.size() != n) {
        FailSlot(slot, "the four palette channels differ in length");
    }
    if (n > kMaxPaletteSize) FailSlot(slot, "palette of " + std::to_string(n) + " colors is too large");
    if (!ChannelsValid(r)) FailSlot(slot, "a colour channel is negative, infinite or not a number");
    const std::size_t cells = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    if (r.fields.size() != cells) {
        FailSlot(slot, std::to_string(r.fields.size()) + " cell numbers for " + CellCountText(r.width, r.height));
    }
    if (r.isColored.size() != cells) {
        FailSlot(slot, std::to_string(r.isColored.size()) + " colored flags for " + CellCountText(r.width, r.height));
    }
    if (!CellsValid(r.fields, n)) FailSlot(slot, "a cell number is neither -1 nor a palette index");
    if (!FlagsValid(r.isColored)) FailSlot(slot, "a colored flag is neither 0 nor 1");
}

// Reads what EncodePayload writes after a picture's tag. The order of the reads is the format, so
// a change here needs the same change there and in EncodedSize.
PixelPhotoHolderBytes ReadPicture(Reader& in, std::size_t slot) {
    PixelPhotoHolderBytes r;
    r.id = in.Get<std::int32_t>(slot);
    r.width = in.Get<std::int32_t>(slot);
    r.height = in.Get<std::int32_t>(slot);
    // Done before the cell count is worked out from the sides below.
    CheckSizes(r.width, r.height, slot);
    const std::uint8_t finished = in.Get<std::uint8_t>(slot);
    const std::uint8_t fromDevice = in.Get<std::uint8_t>(slot);
    const std::uint8_t started = in.Get<std::uint8_t>(slot);
    const std::uint8_t reserved = in.Get<std::uint8_t>(slot);
    // The flags are read as plain bytes so that a value such as 2 is refused here instead of being
    // turned into a valid flag.
    if (!IsFlag(finished) || !IsFlag(fromDevice) || !IsFlag(started)) FailSlot(slot, "a state flag is neither 0 nor 1");
    if (reserved != 0) FailSlot(slot, "reserved byte is not 0");
    r.isFinished = finished;
    r.isFromDevice = fromDevice;
    r.isStarted = started;

    const std::uint32_t paletteSize = in.Get<std::uint32_t>(slot);
    if (paletteSize > kMaxPaletteSize) FailSlot(slot, "palette of " + std::to_string(paletteSize) + " colors is too large");
    // Four channels of four-byte floats make 16 bytes a color. Testing them together refuses a
    // palette that cannot fit before the first channel is allocated.
    if (std::size_t(paletteSize) * 16 > in.Left()) FailSlot(slot, "data ends early");
    in.GetArray(r.colorsR, paletteSize, slot);
    in.GetArray(r.colorsG, paletteSize, slot);
    in.GetArray(r.colorsB, paletteSize, slot);
    in.GetArray(r.colorsA, paletteSize, slot);
    if (!ChannelsValid(r)) FailSlot(slot, "a colour channel is negative, infinite or not a number");

    const std::size_t cells = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    const std::uint32_t fieldCount = in.Get<std::uint32_t>(slot);
    // The stored count repeats width times height and must agree with it before memory is set
    // aside for the cells.
    if (fieldCount != cells) FailSlot(slot, std::to_string(fieldCount) + " cell numbers for " + CellCountText(r.width, r.height));
    in.GetArray(r.fields, fieldCount, slot);
    if (!CellsValid(r.fields, paletteSize)) FailSlot(slot, "a cell number is neither -1 nor a palette index");

    const std::uint32_t flagCount = in.Get<std::uint32_t>(slot);
    if (flagCount != cells) FailSlot(slot, std::to_string(flagCount) + " colored flags for " + CellCountText(r.width, r.height));
    in.GetArray(r.isColored, flagCount, slot);
    if (!FlagsValid(r.isColored)) FailSlot(slot, "a colored flag is neither 0 nor 1");
    return r;
}

}  // namespace

void ValidateStorageForm(const PixelPhotoHolderBytes& record) { Validate(record, kNoSlot); }

std::vector<std::uint8_t> EncodePayload(const PixelPhotoHolderBytesMulti& list) {
    if (list.newHolder.size() > UINT32_MAX) Fail("too many pictures");
    // The first pass checks and measures everything, so a bad picture throws before the output
    // buffer is allocated.
    std::size_t size = kHeaderSize + kChecksumSize;
    for (std::size_t i = 0; i < list.newHolder.size(); ++i) {
        const auto& slot = list.newHolder[i];
        if (slot) {
            Validate(*slot, i);
            size += EncodedSize(*slot);
        } else {
            size += 1;
        }
    }

    Writer out(size);
    for (std::uint8_t m : kMagic) out.Put(m);
    // Put writes as many bytes as its argument's type has, so the type of this constant is part of
    // the format; DecodePayload reads 16 bits.
    out.Put(kPayloadVersion);
    out.Put(std::uint16_t{0});
    out.Put(static_cast<std::uint32_t>(list.newHolder.size()));
    for (const auto& slot : list.newHolder) {
        if (!slot) {
            // The tag alone holds the place, so the pictures behind an empty slot keep their
            // index.
            out.Put(kEmptySlot);
            continue;
        }
        const PixelPhotoHolderBytes& r = *slot;
        out.Put(kPictureSlot);
        out.Put(r.id);
        out.Put(r.width);
        out.Put(r.height);
        out.Put(std::uint8_t(r.isFinished));
        out.Put(std::uint8_t(r.isFromDevice));
        out.Put(std::uint8_t(r.isStarted));
        out.Put(std::uint8_t{0});
        out.Put(static_cast<std::uint32_t>(r.colorsR.size()));
        out.PutArray(r.colorsR);
        out.PutArray(r.colorsG);
        out.PutArray(r.colorsB);
        out.PutArray(r.colorsA);
        out.Put(static_cast<std::uint32_t>(r.fields.size()));
        out.PutArray(r.fields);
        out.Put(static_cast<std::uint32_t>(r.isColored.size()));
        out.PutArray(r.isColored);
    }
    return out.Finish();
}

PixelPhotoHolderBytesMulti DecodePayload(std::span<const std::uint8_t> bytes) {
    // These 16 bytes are also the whole payload of an empty list.
    if (bytes.size() < kHeaderSize + kChecksumSize) Fail(std::to_string(bytes.size()) + " bytes is too short");
    // Tested before the checksum, so data of another kind is reported as such and not as a
    // mismatch.
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) Fail("not a picture payload");

    const std::size_t bodySize = bytes.size() - kChecksumSize;
    // A reader of its own for the last four bytes takes care of the byte order.
    Reader trailer(bytes.data() + bodySize, bytes.data() + bytes.size());
    const std::uint32_t stored = trailer.Get<std::uint32_t>(0);
    if (stored != Crc32c(bytes.first(bodySize))) Fail("checksum mismatch");

    // Starts behind the magic and stops before the checksum, so Left() counts body bytes only. The
    // length test above guarantees the header reads that follow, so the slot 0 they pass does not
    // reach a message.
    Reader in(bytes.data() + sizeof kMagic, bytes.data() + bodySize);
    const auto version = in.Get<std::uint16_t>(0);
    if (version != kPayloadVersion) Fail("unknown version " + std::to_string(version));
    if (in.Get<std::uint16_t>(0) != 0) Fail("unknown header flags");
    const std::uint32_t count = in.Get<std::uint32_t>(0);
    // A slot takes at least its tag byte, so a count above the bytes left is impossible and is
    // refused before the list is resized to it.
    if (count > in.Left()) Fail("slot count " + std::to_string(count) + " exceeds the data");

    PixelPhotoHolderBytesMulti list;
    list.newHolder.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto tag = in.Get<std::uint8_t>(i);
        if (tag == kPictureSlot) {
            // Only picture slots are filled; the resize above has already made the others empty.
            list.newHolder[i] = ReadPicture(in, i);
        } else if (tag != kEmptySlot) {
            FailSlot(i, "unknown slot tag " + std::to_string(tag));
        }
    }
    // The slots must use up the body completely, or the count and the data do not belong together.
    if (in.Left() != 0) Fail(std::to_string(in.Left()) + " stray bytes after the last picture");
    return list;
}

namespace {

// The fields both forms share under the same names.
template <class From, class To>
void CopyScalars(const From& from, To& to) {
    to.id = from.id;
    to.width = from.width;
    to.height = from.height;
    to.isFinished = from.isFinished;
    to.isFromDevice = from.isFromDevice;
    to.isStarted = from.isStarted;
}

}  // namespace

// Copies the record and leaves it as it was. Nothing is checked here: EncodePayload does that, or
// ValidateStorageForm for a single record.
PixelPhotoHolderBytes ToStorageForm(const PixelArtPhotoHolder& record) {
    PixelPhotoHolderBytes r;
    const std::size_t n = record.colors.size();
    r.colorsR.resize(n);
    r.colorsG.resize(n);
    r.colorsB.resize(n);
    r.colorsA.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        r.colorsR[i] = record.colors[i].r;
        r.colorsG[i] = record.colors[i].g;
        r.colorsB[i] = record.colors[i].b;
        r.colorsA[i] = record.colors[i].a;
    }
    r.fields = record.fields;
    r.isColored = record.isColored;
    CopyScalars(record, r);
    return r;
}

PixelPhotoHolderBytesMulti ToStorageForm(const PixelArtPhotoHolderMulti& list) {
    PixelPhotoHolderBytesMulti out;
    out.newHolder.reserve(list.newHolder.size());
    for (const auto& slot : list.newHolder) {
        if (slot) {
            out.newHolder.emplace_back(ToStorageForm(*slot));
        } else {
            // Keeps the two lists the same length, slot for slot.
            out.newHolder.emplace_back(std::nullopt);
        }
    }
    return out;
}

PixelArtPhotoHolder FromStorageForm(PixelPhotoHolderBytes&& record) {
    PixelArtPhotoHolder r;
    // The palette length is that of the red channel; a shorter channel reads as 0 rather than
    // past its end.
    const std::size_t n = record.colorsR.size();
    auto at = [](const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; };
    r.colors.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        r.colors[i] = engine::Color(record.colorsR[i], at(record.colorsG, i), at(record.colorsB, i), at(record.colorsA, i));
    }
    // The cell arrays are moved, not copied, so the storage record has lost them afterwards.
    // CopyScalars below reads only plain fields, which the moves leave intact.
    r.fields = std::move(record.fields);
    r.isColored = std::move(record.isColored);
    CopyScalars(record, r);
    return r;
}

PixelArtPhotoHolderMulti FromStorageForm(PixelPhotoHolderBytesMulti&& list) {
    PixelArtPhotoHolderMulti out;
    out.newHolder.reserve(list.newHolder.size());
    for (auto& slot : list.newHolder) {
        // An empty slot becomes a null pointer, so users of the list have to test a slot before
        // they follow it.
        out.newHolder.push_back(slot ? std::make_shared<PixelArtPhotoHolder>(FromStorageForm(std::move(*slot))) : nullptr);
    }
    return out;
}

}  // namespace app
