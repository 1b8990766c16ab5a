/*
 * Converts a printer driver between its structure and the byte image stored on disk. Building lays
 * out head, description block and signature one after another, shortening texts, engine name and
 * settings that exceed their limits. Parsing walks the same layout with a running offset and
 * checks each length against the buffer before it reads there, giving up at the first mismatch.
 * Both directions share the layout constants, so a change to the format has to be made in both.
 */
#include "lib/printer/driver_image.h"

#include <algorithm>
#include <string_view>

#include "platform/bytes/le_bytes.h"

namespace qrv {
namespace {

constexpr std::string_view kMagic = "QRVNATIV";
constexpr std::uint8_t kSignatureFormat = 1;

// Copies as much of the text as leaves one byte of the room for its terminator, then moves `at`
// past both. A room of 0 copies nothing, but `at` still advances by one.
void put_text(std::vector<std::uint8_t>& out, std::size_t& at, const std::string& text,
              std::size_t room) {
    const std::size_t n = std::min(text.size(), room > 0 ? room - 1 : 0);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n),
              out.begin() + static_cast<std::ptrdiff_t>(at));
    at += n + 1; // the terminator is already zero
}

} // namespace

std::vector<std::uint8_t> build_driver_image(const PrinterDriverImage& image) {
    const std::size_t description = kImageHeadSize;
    const std::size_t signature = description + kDescriptionSize;
    const std::string engine = image.engine.substr(0, kMaxEngineName);
    const std::string settings = image.settings.substr(0, kMaxEngineSettings);
    // The zero fill supplies the text terminators and the unused rest of the description block.
    // The two 2s are the format byte with the name length, and the 16-bit settings length.
    std::vector<std::uint8_t> out(
        signature + kMagic.size() + 2 + engine.size() + 2 + settings.size(), 0);
    out[0] = kImageFirstByte;
    // The displacement counts from the end of the 3-byte jump: the signature lies at 158 + 245 =
    // 403, so 400 is stored.
    put_u16(out, 1, static_cast<std::uint16_t>(signature - 3));
    PrinterDescriptor d = image.descriptor;
    d.description_offset = static_cast<std::uint16_t>(description);
    std::ranges::copy(encode_descriptor(d), out.begin() + 3);

    // Three texts; each keeps room for the ones after it.
    std::size_t at = description;
    // The worst case shows the arithmetic: a very long name gets a room of 243, so 242 characters
    // are copied and `at` becomes 401. The second text then has a room of 1 and the third also 1,
    // both end up empty, and the last terminator falls on offset 402, the final byte of the block.
    put_text(out, at, image.texts.name, kDescriptionSize - 2);
    put_text(out, at, image.texts.info1, description + kDescriptionSize - at - 1);
    put_text(out, at, image.texts.info2, description + kDescriptionSize - at);

    at = signature;
    std::copy(kMagic.begin(), kMagic.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += kMagic.size();
    out[at++] = kSignatureFormat;
    out[at++] = static_cast<std::uint8_t>(engine.size());
    std::copy(engine.begin(), engine.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += engine.size();
    put_u16(out, at, static_cast<std::uint16_t>(settings.size()));
    at += 2;
    std::copy(settings.begin(), settings.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

std::optional<DescriptionTexts> parse_description(std::span<const std::uint8_t> block) {
    if (block.size() < kDescriptionSize) {
        return std::nullopt;
    }
    // Each pass searches from just behind the previous terminator. If that terminator was the
    // block's last byte, the search range is empty and the block is refused.
    std::string texts[3];
    std::size_t at = 0;
    for (std::string& text : texts) {
        const auto* begin = block.data() + at;
        const auto* end = block.data() + kDescriptionSize;
        const auto* nul = std::find(begin, end, 0);
        if (nul == end) {
            return std::nullopt;
        }
        text.assign(begin, nul);
        at = static_cast<std::size_t>(nul - block.data()) + 1;
    }
    return DescriptionTexts{texts[0], texts[1], texts[2]};
}

std::optional<PrinterDriverImage> parse_driver_image(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kImageHeadSize || bytes[0] != kImageFirstByte) {
        return std::nullopt;
    }
    PrinterDriverImage image;
    image.descriptor = decode_descriptor(bytes.subspan(3));
    const PrinterDescriptor& d = image.descriptor;
    // The mode table holds 9 entries, so a larger count cannot describe it.
    if (d.mode_count > kMaxModes) {
        return std::nullopt;
    }
    const std::size_t description = d.description_offset;
    if (description < kImageHeadSize || description + kDescriptionSize > bytes.size()) {
        return std::nullopt;
    }
    auto texts = parse_description(bytes.subspan(description, kDescriptionSize));
    if (!texts) {
        return std::nullopt;
    }
    image.texts = *texts;

    std::size_t at = description + kDescriptionSize;
    // Ties the jump to the description offset: the engine signature must start exactly where the
    // block ends. In a built image this is 400 + 3 = 403.
    if (get_u16(bytes, 1) + 3u != at) {
        return std::nullopt;
    }
    // The 2 covers the format byte and the name length, which are read below without another size
    // check.
    if (bytes.size() < at + kMagic.size() + 2 ||
        !std::equal(kMagic.begin(), kMagic.end(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
        return std::nullopt;
    }
    at += kMagic.size();
    if (bytes[at++] != kSignatureFormat) {
        return std::nullopt;
    }
    const std::size_t name_size = bytes[at++];
    // The extra 2 keeps the settings length behind the name inside the buffer, so get_u16 can read
    // it. Bytes that follow the settings are not examined.
    if (name_size == 0 || name_size > kMaxEngineName || at + name_size + 2 > bytes.size()) {
        return std::nullopt;
    }
    image.engine.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + name_size));
    at += name_size;
    const std::size_t settings_size = get_u16(bytes, at);
    at += 2;
    if (settings_size > kMaxEngineSettings || at + settings_size > bytes.size()) {
        return std::nullopt;
    }
    image.settings.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + settings_size));
    return image;
}

} // namespace qrv
