/*
 * Pins the byte layout of a driver file and the checks made when one is read. An image starts with
 * a three-byte jump, followed by the descriptor, the block of description texts, and a signature
 * with the engine's name and settings. The cases encode or build bytes, compare them with offsets
 * written out by hand, and decode or parse them back. The hand-written offsets matter because a
 * round trip alone would also pass if writer and reader agreed on a wrong place.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "lib/printer/tests/test_support.h"

namespace qrv::test {
namespace {

// Each case sets one field in an empty descriptor, then checks three things: its bytes are at the
// stated offset with the low byte first, no other byte has changed, and decoding gives the same
// descriptor back.
TEST(PrinterDescriptor, FieldsSitAtTheirOffsets) {
    struct Case {
        const char* field;
        void (*set)(PrinterDescriptor&);
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"graphics", [](PrinterDescriptor& d) { d.graphics = 0x0102; }, 9, {0x02, 0x01}},
        {"hres", [](PrinterDescriptor& d) { d.hres = 0x1234; }, 11, {0x34, 0x12}},
        {"line dots", [](PrinterDescriptor& d) { d.line_dots = 960; }, 13, {0xC0, 0x03}},
        {"cell", [](PrinterDescriptor& d) { d.cell_cpi10 = 100; }, 15, {100, 0}},
        {"colour", [](PrinterDescriptor& d) { d.colour = 1; }, 17, {1, 0}},
        {"cpi pitch 2", [](PrinterDescriptor& d) { d.cpi10[2] = 171; }, 23, {171, 0}},
        {"columns pitch 0", [](PrinterDescriptor& d) { d.columns[0] = 80; }, 25, {80, 0}},
        {"columns pitch 2", [](PrinterDescriptor& d) { d.columns[2] = 137; }, 29, {137, 0}},
        {"raw output",
         [](PrinterDescriptor& d) { d.raw_output = 0x11223344; },
         31,
         {0x44, 0x33, 0x22, 0x11}},
        {"description", [](PrinterDescriptor& d) { d.description_offset = 158; }, 35, {158, 0}},
        {"version", [](PrinterDescriptor& d) { d.version = 9; }, 37, {9}},
        {"vres", [](PrinterDescriptor& d) { d.vres = 72; }, 39, {72}},
        {"work size", [](PrinterDescriptor& d) { d.work_size = 0x4000; }, 40, {0x00, 0x40}},
        {"kind", [](PrinterDescriptor& d) { d.kind = 9; }, 54, {9}},
        {"raster width", [](PrinterDescriptor& d) { d.raster_width_pt = 480; }, 60, {0xE0, 0x01}},
        {"page limit", [](PrinterDescriptor& d) { d.page_limit = 72; }, 62, {72, 0}},
        {"planes", [](PrinterDescriptor& d) { d.planes = 4; }, 65, {4}},
        {"second mode",
         [](PrinterDescriptor& d) {
             // A mode takes nine bytes, so the second begins at 66 + 9. Its values sit at 0, 2, 4
             // and 7 within the nine: 0x0178 is stored as 78 01, and 0x04B0 as B0 04 at the end.
             set_descriptor_modes(d, {{1, 2, 3, 4}, {0x0178, 0x00B4, 24, 0x04B0}});
         },
         66 + 9,
         {0x78, 0x01, 0xB4, 0x00, 24, 0, 0, 0xB0, 0x04}},
    };
    for (const Case& c : cases) {
        // Starting from zeros lets the count below treat any non-zero byte as written by this
        // case.
        PrinterDescriptor d{};
        c.set(d);
        const auto bytes = encode_descriptor(d);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(bytes[c.offset + i], c.bytes[i]) << c.field << " byte " << i;
        }
        // Nothing else is touched (the mode count is set along with the modes).
        const std::size_t others = std::count_if(std::begin(bytes), std::end(bytes),
                                                 [](std::uint8_t b) { return b != 0; });
        // For the modes case the extra five are the mode count and the values 1, 2, 3 and 4 of the
        // first mode. The second mode has six non-zero bytes of its own, which makes 11 in all.
        const std::size_t expected =
            std::count_if(c.bytes.begin(), c.bytes.end(), [](std::uint8_t b) { return b != 0; }) +
            (c.offset >= 66 ? 1 + 4 : 0);
        EXPECT_EQ(others, expected) << c.field;
        EXPECT_EQ(decode_descriptor(bytes), d) << c.field;
    }
}

TEST(PrinterDescriptor, EveryByteSurvivesARoundTrip) {
    std::uint8_t bytes[kDescriptorSize];
    // Neighbouring bytes all differ, so a field that is dropped, shifted or swapped shows up. The
    // mode count at byte 64 becomes 65 this way, and still survives: the range of the count is
    // checked when an image is parsed, not when a descriptor is decoded.
    std::iota(std::begin(bytes), std::end(bytes), std::uint8_t{1});
    // Decoding closes the name at this byte whatever it holds, so another value here would not
    // come back.
    bytes[8] = 0; // the name's terminator
    const auto again = encode_descriptor(decode_descriptor(bytes));
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(again)));
}

TEST(PrinterDescriptor, NameIsBoundedEvenWhenTheImageLeavesItOpen) {
    std::uint8_t bytes[kDescriptorSize] = {};
    // Nine bytes cover the eight characters of the name and the place of its terminator, so no
    // zero ends it in the input.
    std::fill(bytes, bytes + 9, 'X');
    const PrinterDescriptor d = decode_descriptor(bytes);
    EXPECT_EQ(std::string(d.name.data()), "XXXXXXXX");
}

// A descriptor cut short keeps the fields that lie wholly in the bytes present; the rest read
// as 0 and nothing past the end is touched.
TEST(PrinterDescriptor, FieldsPastTheEndOfAShortDescriptorReadAsZero) {
    PrinterDescriptor full = builtin_descriptor();
    full.graphics = 1;
    full.raw_output = 0x11223344;
    full.description_offset = 158;
    full.work_size = 0x4000;
    set_descriptor_modes(full, {{1, 2, 3, 4}});
    const auto bytes = encode_descriptor(full);
    // The raw output field takes bytes 31 to 34, so 35 bytes are the shortest cut that still holds
    // it whole.
    const PrinterDescriptor cut = decode_descriptor(std::span(bytes).first(35));
    EXPECT_EQ(std::string(cut.name.data()), "DEFAULT");
    EXPECT_EQ(cut.graphics, 1);
    EXPECT_EQ(cut.columns, full.columns);
    EXPECT_EQ(cut.raw_output, 0x11223344u) << "ends at byte 35";
    EXPECT_EQ(cut.version, 0) << "byte 37 is past the end";
    EXPECT_EQ(cut.work_size, 0);
    EXPECT_EQ(cut.mode_count, 0);
    // The description offset fills bytes 35 and 36. With 37 bytes present it is read; with 36 only
    // its low byte is there, and the result is 0 instead of half a value.
    EXPECT_EQ(decode_descriptor(std::span(bytes).first(37)).description_offset, 158);
    EXPECT_EQ(decode_descriptor(std::span(bytes).first(36)).description_offset, 0)
        << "a word cut in half is not read";
}

TEST(PrinterDescriptor, BuiltInDescriptor) {
    const PrinterDescriptor d = builtin_descriptor();
    EXPECT_EQ(std::string(d.name.data()), "DEFAULT");
    EXPECT_EQ(d.graphics, 0);
    EXPECT_EQ(d.hres, 100);
    EXPECT_EQ(d.line_dots, 100);
    EXPECT_EQ(d.cell_cpi10, 100);
    EXPECT_EQ(d.colour, 0);
    EXPECT_EQ(d.cpi10, (std::array<std::uint16_t, 3>{100, 100, 100}));
    EXPECT_EQ(d.columns, (std::array<std::uint16_t, 3>{80, 80, 80}));
    EXPECT_EQ(d.description_offset, 0);
    EXPECT_EQ(d.version, 5);
    EXPECT_EQ(d.byte38, 1);
    const auto bytes = encode_descriptor(d);
    // Counting starts after the nine bytes of the name. The 11 are resolution, line dots, cell,
    // three pitches, three column counts, version and byte 38, each below 256 and so with one
    // non-zero byte.
    std::size_t non_zero = 0;
    for (std::size_t i = 9; i < kDescriptorSize; ++i) {
        non_zero += bytes[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(non_zero, 11u) << "everything else is 0";
}

TEST(PrinterDriverImage, HeadDescriptorAndDescriptionAtTheirOffsets) {
    const auto bytes = build_driver_image(sample_driver("escp9", "x=1"));
    ASSERT_GE(bytes.size(), kImageHeadSize + kDescriptionSize);
    EXPECT_EQ(bytes[0], 0xE9);
    // The jump distance counts from the end of the three-byte jump, so adding 3 gives the place it
    // leads to, just behind the description block.
    EXPECT_EQ(get_u16(bytes, 1) + 3u, kImageHeadSize + kDescriptionSize);
    EXPECT_EQ(get_u16(bytes, 3 + 35), kImageHeadSize) << "description offset";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 158)), "Sample Printer");
    // The texts follow one another with a single zero between them: "Sample Printer" has 14
    // characters, so the second text starts 15 bytes on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 158 + 15)),
              "First line of information");
    const auto back = parse_driver_image(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->engine, "escp9");
    EXPECT_EQ(back->settings, "x=1");
    EXPECT_EQ(back->texts.info2, "Second line");
    EXPECT_EQ(back->descriptor.mode_count, 3);
    EXPECT_EQ(descriptor_modes(back->descriptor)[1].dots_per_line, 800);
}

TEST(PrinterDriverImage, LongTextsAreCutToFitTheBlock) {
    PrinterDriverImage d = sample_driver();
    d.texts = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c')};
    const auto back = parse_driver_image(build_driver_image(d));
    ASSERT_TRUE(back.has_value());
    // The three terminators are kept whatever the length of the texts, so texts and terminators
    // together fill the block to its last byte.
    EXPECT_EQ(back->texts.name.size() + back->texts.info1.size() + back->texts.info2.size() + 3,
              kDescriptionSize);
}

TEST(PrinterDriverImage, RejectsWhatIsNotOneOfOurDrivers) {
    const auto good = build_driver_image(sample_driver());
    // Where the signature starts. Behind it come the format at 8, the length of the engine's name
    // at 9 and the name at 10, then a word with the length of the settings. That word is at 10 + 6
    // here because the sample engine's name has six letters.
    const std::size_t sig = kImageHeadSize + kDescriptionSize;
    struct Case {
        const char* name;
        void (*damage)(std::vector<std::uint8_t>&, std::size_t sig);
    } cases[] = {
        {"first byte", [](auto& b, std::size_t) { b[0] = 0xEB; }},
        {"too short for the descriptor", [](auto& b, std::size_t) { b.resize(157); }},
        {"ten modes", [](auto& b, std::size_t) { b[3 + 64] = 10; }},
        {"no description", [](auto& b, std::size_t) { put_u16(b, 3 + 35, 0); }},
        {"description inside the descriptor",
         [](auto& b, std::size_t) { put_u16(b, 3 + 35, 100); }},
        {"description past the end",
         [](auto& b, std::size_t) {
             // Leaves 100 bytes behind the offset, too few for a whole description block.
             put_u16(b, 3 + 35, static_cast<std::uint16_t>(b.size() - 100));
         }},
        {"unterminated texts",
         [](auto& b, std::size_t sig) {
             // Overwrites the whole block up to the signature, so none of the three texts has an
             // end.
             std::fill(b.begin() + 158, b.begin() + static_cast<std::ptrdiff_t>(sig), 'x');
         }},
        {"jump elsewhere", [](auto& b, std::size_t) { put_u16(b, 1, 0); }},
        {"no signature", [](auto& b, std::size_t sig) { b[sig] = 'X'; }},
        {"cut in the signature", [](auto& b, std::size_t sig) { b.resize(sig + 4); }},
        {"signature format", [](auto& b, std::size_t sig) { b[sig + 8] = 2; }},
        {"empty engine name", [](auto& b, std::size_t sig) { b[sig + 9] = 0; }},
        {"engine name too long", [](auto& b, std::size_t sig) { b[sig + 9] = 16; }},
        {"engine name past the end", [](auto& b, std::size_t sig) { b[sig + 9] = 15; }},
        {"settings past the end", [](auto& b, std::size_t sig) { put_u16(b, sig + 10 + 6, 5); }},
    };
    // The undamaged image has to pass first; otherwise the rejections below would prove nothing
    // about the damage.
    ASSERT_TRUE(parse_driver_image(good).has_value());
    for (const Case& c : cases) {
        // A new copy for each case, so that one kind of damage cannot hide behind another.
        auto bytes = good;
        c.damage(bytes, sig);
        EXPECT_FALSE(parse_driver_image(bytes).has_value()) << c.name;
    }
}

TEST(PrinterDriverImage, DescriptionTextsMustEndInsideTheBlock) {
    std::vector<std::uint8_t> block(kDescriptionSize, 'x');
    block[3] = 0;
    block[6] = 0;
    // Two terminators close the first two texts, but the third runs off the end of the block, and
    // that refuses the whole description.
    EXPECT_FALSE(parse_description(block).has_value());
    block[kDescriptionSize - 1] = 0;
    const auto t = parse_description(block);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->name, "xxx");
    EXPECT_EQ(t->info1, "xx");
    // The third text begins at byte 7 and ends before the last byte: seven bytes in front and one
    // terminator behind make the 8.
    EXPECT_EQ(t->info2.size(), kDescriptionSize - 8);
    // The first 100 bytes again hold two terminators only.
    EXPECT_FALSE(parse_description(std::span(block).first(100)).has_value());
}

} // namespace
} // namespace qrv::test
