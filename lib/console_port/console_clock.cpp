/*
 * Gives the output producer and the store callbacks that ask the console for the date whenever
 * they are called, so no date is fixed at installation; the store's pair is month first, then
 * year.
 */
#include "lib/console_port/console_clock.h"

#include "lib/console_port/console_port.h"
#include "lib/output/output.h"
#include "lib/store/store.h"

#include <cstdint>
#include <utility>

namespace qrv {

void console_clock_install() {
    out_set_date_source([] {
        const ConsoleDate d = console_today();
        return OutDate{d.year, d.month, d.day};
    });
    store_set_today([] {
        const ConsoleDate d = console_today();
        return std::pair<std::uint16_t, std::uint16_t>(static_cast<std::uint16_t>(d.month),
                                                       static_cast<std::uint16_t>(d.year));
    });
}

} // namespace qrv
