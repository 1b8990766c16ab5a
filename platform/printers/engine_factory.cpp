/*
 * Picks the engine for an id and refuses, with a null result, a setup that engine could not work
 * with. Limits common to the ids are tested first, the recorder's own are tested here, and the
 * other makers test theirs and may also return null.
 */
#include "platform/printers/engine.h"
#include "platform/printers/escp_engine.h"
#include "platform/printers/pcl_engine.h"
#include "platform/printers/ps_engine.h"
#include "platform/printers/recording_engine.h"
#include "platform/printers/text_engine.h"

namespace qrv::printers {

std::unique_ptr<Engine> make_engine(std::string_view id, const EngineSetup& setup,
                                    PrinterRawPut out) {
    for (int c : setup.cpi10) {
        if (c <= 0) {
            return nullptr;
        }
    }
    if (setup.planes != 1 && setup.planes != 4) {
        return nullptr;
    }
    if (id == kEngineText) {
        return make_text_engine(setup, std::move(out));
    }
    // The text engine has already been returned above, so it is never held to these limits.
    if (setup.graphics &&
        (setup.hres <= 0 || setup.vres <= 0 || setup.line_dots <= 0 || setup.cell_cpi10 <= 0)) {
        return nullptr;
    }
    if (id == kEngineEscp9) {
        return make_escp_engine(EscpModel::Pins9, setup, std::move(out));
    }
    if (id == kEngineEscp24) {
        return make_escp_engine(EscpModel::Pins24, setup, std::move(out));
    }
    if (id == kEnginePcl5) {
        return make_pcl_engine(setup, std::move(out));
    }
    if (id == kEnginePostScript) {
        return make_ps_engine(setup, std::move(out));
    }
    if (id == kEngineRecorder) {
        if (setup.hres <= 0 || setup.vres <= 0 || 7200 % setup.hres != 0 ||
            7200 % setup.vres != 0 || setup.cell_cpi10 <= 0) {
            return nullptr;
        }
        // The recorder accepts a resolution only if one dot is a whole number of 1/7200 inch: 360
        // gives 20 units, while 216 leaves a remainder of 72 and is refused.
        for (const PrinterGraphicsMode& mode : setup.modes) {
            if (mode.hdpi == 0 || mode.vdpi == 0 || 7200 % mode.hdpi != 0 ||
                7200 % mode.vdpi != 0 || mode.lines_per_pass == 0) {
                return nullptr;
            }
        }
        return std::make_unique<RecordingEngine>(setup, std::move(out));
    }
    return nullptr;
}

} // namespace qrv::printers
