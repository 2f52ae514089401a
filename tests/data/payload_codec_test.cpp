/*
 * Pins down the binary form of a picture list from both sides: the exact bytes EncodePayload
 * writes, and the inputs that it and DecodePayload refuse with engine::StorageError. For the
 * damage cases one sound encoding is the base: a case alters a copy, FixChecksum may then rewrite
 * the trailing CRC, and the text of the error shows which check stopped the decoder. The checksum
 * has a test of its own, against fixed values and against the software version. The last test
 * covers the step between the app's records and the storage form that the codec takes.
 */
#include "app/data/payload_codec.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/data/checksum.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/data/payload_test_util.hpp"

namespace app {
namespace {

using testing::FixChecksum;
using testing::SamplePicture;

// The fixed values matter because comparing the two functions proves only that they agree; a fault
// they share would pass the loop below.
TEST(Crc32c, MatchesTheStandardCheckValueOnEveryPath) {
    const std::string text = "123456789";
    // The span borrows the characters of text, so text must outlive it. The terminating zero stays
    // out because size() does not count it.
    const std::span<const std::uint8_t> check(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(Crc32c(check), 0xE3069283u);
    EXPECT_EQ(Crc32cSoftware(check), 0xE3069283u);
    EXPECT_EQ(Crc32c({}), 0u);
    // Every length and start offset around the eight-byte steps gives the same value both ways.
    std::vector<std::uint8_t> bytes(64);
    // The factor 37 is odd, so the 64 values stay distinct modulo 256 (11, 48, 85 and so on) and a
    // byte taken from the wrong place is not hidden by an equal neighbour.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t start = 0; start < 8; ++start) {
        // The bound lets a part end exactly at the buffer's end: from start 7 the lengths run from
        // 0 to 57.
        for (std::size_t n = 0; start + n <= bytes.size(); ++n) {
            const std::span<const std::uint8_t> part(bytes.data() + start, n);
            EXPECT_EQ(Crc32c(part), Crc32cSoftware(part)) << start << " " << n;
        }
    }
}

TEST(PayloadCodec, RoundTripKeepsEverySlotAndField) {
    // Without colours no palette index is valid, so both cells have to be -1. The negative id
    // checks that the sign survives.
    PixelPhotoHolderBytes emptyPalette;
    emptyPalette.id = -3;
    emptyPalette.width = 2;
    emptyPalette.height = 1;
    emptyPalette.fields = {-1, -1};
    emptyPalette.isColored = {0, 0};
    emptyPalette.isFinished = true;

    // 3 x 5 makes 15 cells, and isColored must hold one flag for each of them, the empty cells
    // included.
    PixelPhotoHolderBytes finished = SamplePicture(9, 3, 5);
    finished.isFinished = true;
    finished.isColored.assign(15, 1);

    const std::vector<std::pair<std::string, PixelPhotoHolderBytesMulti>> cases = {
        {"no slots", {}},
        {"one picture", {{SamplePicture(1, 4, 4)}}},
        // The slot behind an empty one keeps its index.
        {"empty slot 2", {{SamplePicture(0, 2, 2), SamplePicture(1, 3, 2), std::nullopt, SamplePicture(3, 1, 7)}}},
        {"only empty slots", {{std::nullopt, std::nullopt}}},
        {"empty palette", {{emptyPalette}}},
        {"finished, largest side", {{finished, SamplePicture(2, 1024, 1)}}},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = EncodePayload(list);
        // Whole lists are compared, so a slot that moved is caught just like a field that changed.
        EXPECT_EQ(DecodePayload(bytes), list);
    }
}

TEST(PayloadCodec, LayoutIsLittleEndianWithTrailingCrc) {
    PixelPhotoHolderBytes r;
    // Four different bytes make the order visible: this id has to appear in the file as 4, 3, 2,
    // 1.
    r.id = 0x01020304;
    r.width = 1;
    r.height = 1;
    r.colorsR = {1.0f};
    r.colorsG = {0.0f};
    r.colorsB = {0.5f};
    r.colorsA = {1.0f};
    r.fields = {0};
    r.isColored = {1};
    r.isStarted = true;
    // An empty slot costs a single tag byte, so the tag of the picture behind it sits at offset
    // 13.
    const std::vector<std::uint8_t> bytes = EncodePayload({{std::nullopt, r}});
    const std::vector<std::uint8_t> body = {
        'P', 'X', 'H', 'B', 1, 0, 0, 0, 2, 0, 0, 0,  // magic, version, flags, two slots
        0,                                           // empty slot
        1, 4, 3, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0,       // picture: id, width, height
        0, 0, 1, 0,                                  // finished, from device, started, reserved
        1, 0, 0, 0,                                  // palette length
        0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3F,
        1, 0, 0, 0, 0, 0,  // one cell number
        1, 0, 0, 0, 1,     // one colored flag
    };
    // The body is 61 bytes and the checksum brings it to 65. A wrong size stops the test here,
    // before the ranges below step back four bytes from the end.
    ASSERT_EQ(bytes.size(), body.size() + 4);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 4), body);
    // The checksum covers the whole body from the magic on and is stored low byte first, like the
    // other numbers.
    const std::uint32_t crc = Crc32c(body);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{std::uint8_t(crc), std::uint8_t(crc >> 8), std::uint8_t(crc >> 16),
                                         std::uint8_t(crc >> 24)}));
}

// Offsets into the encoding of one SamplePicture(5, 2, 3) in a single slot.
constexpr std::size_t kSlotTag = 12, kWidth = 17, kHeight = 21, kFinished = 25, kReserved = 28, kPaletteLen = 29,
                      kFieldsLen = 29 + 4 + 48, kFirstField = kFieldsLen + 4, kFlagsLen = kFirstField + 12,
                      kFirstFlag = kFlagsLen + 4;

TEST(PayloadCodec, RejectsDamagedPayloads) {
    const std::vector<std::uint8_t> good = EncodePayload({{SamplePicture(5, 2, 3)}});
    // Guards the offsets above, which hold only for 2 x 3 cells and three colours: the flags start
    // at 29 + 4 + 48 + 4 + 12 + 4 = 101, and six flags plus the checksum make 111. After a layout
    // change this fails first, before the cases patch the wrong bytes.
    ASSERT_EQ(good.size(), kFirstFlag + 6 + 4);

    // With fixChecksum false the damage is left for the length and checksum checks to find. With
    // true the checksum matches again, so a check behind it has to catch the damage. The message
    // is a part of the expected error text.
    struct Case {
        std::string name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool fixChecksum;
        std::string message;
    };
    auto setU32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    // Channel k of palette colour 0: red, green, blue, alpha follow each other three floats apart.
    auto setChannel = [&](std::vector<std::uint8_t>& b, int k, float v) {
        // Blue of colour 0 is k = 2, at offset 29 + 4 + 24 = 57. The bit pattern is copied as it
        // is, so NaN and infinity reach the decoder unchanged.
        setU32(b, kPaletteLen + 4 + 12 * k, std::bit_cast<std::uint32_t>(v));
    };
    // Some cases differ only in which check must answer. Cutting 9 of 111 bytes and fixing the
    // checksum leaves a body of 98, which ends inside the flag count at offset 97. A palette of
    // 1000 is within the limit but would need 16000 bytes, so the remaining data must stop it,
    // while 1025 fails on the limit itself.
    const std::vector<Case> cases = {
        {"too short", [](auto& b) { b.resize(10); }, false, "too short"},
        {"wrong magic", [](auto& b) { b[0] = 'Q'; }, true, "not a picture payload"},
        {"flipped bit", [](auto& b) { b[kFirstField] ^= 0x10; }, false, "checksum mismatch"},
        {"truncated", [](auto& b) { b.resize(b.size() - 9); }, false, "checksum mismatch"},
        {"truncated, checksum fixed", [](auto& b) { b.resize(b.size() - 9); }, true, "data ends early"},
        {"newer version", [](auto& b) { b[4] = 2; }, true, "unknown version 2"},
        {"header flags", [](auto& b) { b[6] = 1; }, true, "unknown header flags"},
        {"slot count beyond data", [&](auto& b) { setU32(b, 8, 0xFFFFFFF0u); }, true, "exceeds the data"},
        {"extra slot", [&](auto& b) { setU32(b, 8, 2); }, true, "picture 1: data ends early"},
        {"unknown tag", [](auto& b) { b[kSlotTag] = 7; }, true, "unknown slot tag 7"},
        {"zero width", [&](auto& b) { setU32(b, kWidth, 0); }, true, "outside 1..1024"},
        {"negative height", [&](auto& b) { setU32(b, kHeight, 0xFFFFFFFFu); }, true, "outside 1..1024"},
        {"side over 1024", [&](auto& b) { setU32(b, kWidth, 1025); }, true, "outside 1..1024"},
        {"width disagrees with cells", [&](auto& b) { setU32(b, kWidth, 3); }, true, "6 cell numbers for 9 (3 x 3)"},
        {"state flag 2", [](auto& b) { b[kFinished] = 2; }, true, "state flag"},
        {"reserved byte", [](auto& b) { b[kReserved] = 1; }, true, "reserved byte"},
        {"palette length huge", [&](auto& b) { setU32(b, kPaletteLen, 1u << 30); }, true, "too large"},
        {"palette length past data", [&](auto& b) { setU32(b, kPaletteLen, 1000); }, true, "data ends early"},
        {"palette of 1025 colours", [&](auto& b) { setU32(b, kPaletteLen, 1025); }, true, "1025 colors is too large"},
        {"NaN red", [&](auto& b) { setChannel(b, 0, std::numeric_limits<float>::quiet_NaN()); }, true, "colour channel"},
        {"infinite blue", [&](auto& b) { setChannel(b, 2, std::numeric_limits<float>::infinity()); }, true, "colour channel"},
        {"negative alpha", [&](auto& b) { setChannel(b, 3, -0.25f); }, true, "colour channel"},
        {"fields length", [&](auto& b) { setU32(b, kFieldsLen, 5); }, true, "5 cell numbers for 6 (2 x 3)"},
        {"cell number = palette size", [](auto& b) { b[kFirstField] = 3; }, true, "neither -1 nor a palette index"},
        {"cell number -2", [](auto& b) { b[kFirstField] = 0xFE; }, true, "neither -1 nor a palette index"},
        {"flags length", [&](auto& b) { setU32(b, kFlagsLen, 7); }, true, "7 colored flags for 6"},
        {"colored flag 2", [](auto& b) { b[kFirstFlag] = 2; }, true, "colored flag"},
        {"stray bytes", [](auto& b) { b.insert(b.end() - 4, 0); }, true, "1 stray bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's damage out of the next.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        if (c.fixChecksum) FixChecksum(bytes);
        try {
            DecodePayload(bytes);
            // This failure does not end the test, so the remaining cases still run. An exception
            // of another type is not caught below and fails the test as well.
            ADD_FAILURE() << "decoded";
        } catch (const engine::StorageError& e) {
            // The text is compared because the type alone would let a case pass for the wrong
            // reason, such as a checksum mismatch where a range check was meant.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PayloadCodec, RefusesToEncodeWhatCouldNotBeReadBack) {
    struct Case {
        std::string name;
        std::function<void(PixelPhotoHolderBytes&)> change;
    };
    const std::vector<Case> cases = {
        {"short cells", [](auto& r) { r.fields.pop_back(); }},
        {"short flags", [](auto& r) { r.isColored.clear(); }},
        {"ragged palette", [](auto& r) { r.colorsB.pop_back(); }},
        {"cell number past palette", [](auto& r) { r.fields[0] = 3; }},
        {"flag not 0 or 1", [](auto& r) { r.isColored[0] = 5; }},
        {"NaN channel", [](auto& r) { r.colorsG[1] = std::numeric_limits<float>::quiet_NaN(); }},
        {"negative channel", [](auto& r) { r.colorsR[0] = -1.0f; }},
        {"palette of 1025 colours", [](auto& r) { r.colorsR = r.colorsG = r.colorsB = r.colorsA = std::vector<float>(1025, 0.5f); }},
        {"empty picture", [](auto& r) { r = {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four cells and a palette of three, so the valid cell numbers are -1 to 2 and the 3 set
        // above is the first one past the end.
        PixelPhotoHolderBytes r = SamplePicture(1, 2, 2);
        c.change(r);
        // The sound picture comes first, so the encoder has already accepted one slot when it
        // meets the bad one. It must still throw rather than return a partial payload.
        EXPECT_THROW(EncodePayload({{SamplePicture(0, 1, 1), r}}), engine::StorageError);
    }
}

TEST(PayloadCodec, StorageFormSplitsThePaletteIntoChannels) {
    PixelArtPhotoHolderMulti list;
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->id = 12;
    r->width = 1;
    r->height = 2;
    r->colors = {engine::Color(0.1f, 0.2f, 0.3f, 1.0f), engine::Color(0.9f, 0.8f, 0.7f, 1.0f)};
    r->fields = {1, -1};
    r->isColored = {1, 0};
    r->isStarted = true;
    r->isFromDevice = true;
    // The null pointer stands for an empty slot; it becomes an empty optional in the storage form
    // and has to come back as null.
    list.Initialize({r, nullptr});

    const PixelPhotoHolderBytesMulti form = ToStorageForm(list);
    ASSERT_EQ(form.newHolder.size(), 2u);
    ASSERT_TRUE(form.newHolder[0]);
    EXPECT_FALSE(form.newHolder[1]);
    const PixelPhotoHolderBytes& b = *form.newHolder[0];
    EXPECT_EQ(b.colorsR, (std::vector<float>{0.1f, 0.9f}));
    EXPECT_EQ(b.colorsG, (std::vector<float>{0.2f, 0.8f}));
    EXPECT_EQ(b.colorsB, (std::vector<float>{0.3f, 0.7f}));
    EXPECT_EQ(b.colorsA, (std::vector<float>{1.0f, 1.0f}));

    // FromStorageForm is handed a copy, so form, and the reference b into it, stay as they were.
    PixelArtPhotoHolderMulti back = FromStorageForm(PixelPhotoHolderBytesMulti(form));
    ASSERT_EQ(back.newHolder.size(), 2u);
    EXPECT_EQ(back.newHolder[1], nullptr);
    const PixelArtPhotoHolder& a = *back.newHolder[0];
    EXPECT_EQ(a.id, 12);
    EXPECT_EQ(a.colors, r->colors);
    EXPECT_EQ(a.fields, r->fields);
    EXPECT_EQ(a.isColored, r->isColored);
    EXPECT_EQ(a.width, 1);
    EXPECT_EQ(a.height, 2);
    EXPECT_TRUE(a.isStarted && a.isFromDevice && !a.isFinished);
}

}  // namespace
}  // namespace app
