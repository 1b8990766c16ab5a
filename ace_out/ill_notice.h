// Shows the message box a failed illustration load or write reports.
#pragma once

#include "source/illustration/load_result.h"

namespace qrv {

// With wait_for_key: the text, the error beep and "Press any key to continue."; otherwise the
// error box with the detail line under the text. Both wait for a key and close.
void ill_show_notice(const Notice& notice);
// The notice of a result, when it carries one.
void ill_show_result(const LoadResult& result);

} // namespace qrv
