/*
 * Gives printer engines their shared output helpers: text and numbers are broken down into single
 * bytes, which go out through the one raw output routine.
 */
#include "platform/printers/engine.h"

#include <string>

namespace qrv::printers {

Engine::Engine(EngineSetup setup, PrinterRawPut out)
    : setup_(std::move(setup)), out_(std::move(out)) {}

Engine::~Engine() = default;

void Engine::emit(std::uint8_t byte) {
    // With no output routine set, the bytes are discarded.
    if (out_) {
        out_(byte);
    }
}

void Engine::emit(std::string_view bytes) {
    for (char c : bytes) {
        emit(static_cast<std::uint8_t>(c));
    }
}

void Engine::emit_number(long value) {
    emit(std::to_string(value));
}

void Engine::emit_tenths(long tenths) {
    // The sign goes out first because integer division would lose it: -5 / 10 is 0, yet -5 tenths
    // must print as "-0.5".
    if (tenths < 0) {
        emit('-');
        tenths = -tenths;
    }
    emit_number(tenths / 10);
    if (tenths % 10 != 0) {
        emit('.');
        emit_number(tenths % 10);
    }
}

std::size_t Engine::raster_line_bytes(const PrinterGraphicsMode& mode) const {
    // Rounds up to whole bytes: 10 dots at 1 bit take 2 bytes, and at 4 bits (40 bits) exactly 5.
    return (static_cast<std::size_t>(mode.dots_per_line) * static_cast<std::size_t>(setup_.planes) +
            7) /
           8;
}

} // namespace qrv::printers
