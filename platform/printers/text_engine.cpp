#include "platform/printers/text_engine.h"

#include "platform/printers/plain_text.h"

namespace qrv::printers {
namespace {

class TextEngine final : public Engine {
public:
    TextEngine(const EngineSetup& setup, PrinterRawPut out)
        : Engine(setup, std::move(out)), text_([this](std::uint8_t b) { emit(b); }) {}

    std::int32_t call(int fn, const PrnArgs& a) override {
        switch (fn) {
        case PRN_RESET:
            text_.reset();
            return 0;
        case PRN_BEGIN_SESSION:
        case PRN_END_SESSION:
        case PRN_WORK_SIZE:
        case PRN_END_DOC:
            return 0;
        case PRN_PUTC:
            text_.put(static_cast<std::uint8_t>(a.n));
            return 0;
        case PRN_NEWLINE:
            text_.newline();
            return 0;
        case PRN_GFX_END:
            text_.set_wide(false);
            return 0;
        case PRN_CR:
            text_.carriage_return();
            return 0;
        case PRN_TAB:
            text_.tab(a.n);
            return 0;
        case PRN_LEFT_MARGIN:
            text_.set_margin(a.n);
            return 0;
        case PRN_WIDE_ON:
            text_.set_wide(true);
            return 0;
        case PRN_WIDE_OFF:
            text_.set_wide(false);
            return 0;
        default:
            return -1;
        }
    }

private:
    PlainText text_;
};

} // namespace

std::unique_ptr<Engine> make_text_engine(const EngineSetup& setup, PrinterRawPut out) {
    if (setup.graphics || setup.colour || !setup.modes.empty()) {
        return nullptr; // a plain text printer has no graphics to offer
    }
    return std::make_unique<TextEngine>(setup, std::move(out));
}

} // namespace qrv::printers
