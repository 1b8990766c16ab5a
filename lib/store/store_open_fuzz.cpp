// DATA.QRV of arbitrary bytes: opening it never crashes or loops, and afterwards the file on
// disk is a sound chain that begins with ClientConfig (the bytes as they were, or a rebuilt
// file with the old one kept as DATA.BAK).
#include "lib/store/store.h"
#include "lib/store/store_test_support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv;
    static StoreSandbox sandbox;
    StoreSandbox* box = &sandbox;
    const Bytes input(data, data + size);
    write_host_file(box->data_file(), input);
    std::vector<std::uint8_t> record(67, 0);
    store_set_app_hooks(
        {[&](int drive, StoreFile&) { store_load_or_create("QRV0D90", record, 67, 46, drive); },
         nullptr});
    StoreFaults faults;
    faults.free_space = 1 << 20;
    store_set_faults(faults);
    box->ui.log.clear();
    try {
        store_open();
    } catch (const TestExit&) {
        // An error box that ends the program is a valid outcome.
        return 0;
    }
    if (!store_open_file())
        std::abort();
    if (store_check_chain() != 1 || store_find("QRVCLNT") != 0 || store_find("QRV0D90") < 0)
        std::abort();
    g_store_handle.close();
    return 0;
}
