#include "platform/printers/text_engine.h"

#include "platform/printers/plain_text.h"

namespace qrv::printers {
namespace {

class TextEngine final : public Engine {
public:
    TextEngine(const EngineSetup& setup, PrinterRawPut out)
        : Engine(setup, std::move(out)), text_([this](std::uint8_t b) { emit(b); }) {}

    // A session and its work size are accepted: plain text needs neither.
    std::int32_t call(int fn, const PrnArgs& a) override {
        switch (fn) {
        case PRN_BEGIN_SESSION:
        case PRN_END_SESSION:
        case PRN_WORK_SIZE:
        case PRN_END_DOC:
            return 0;
        default:
            return text_.call(fn, a);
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
