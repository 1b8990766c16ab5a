// The demo case's record: the executive-benefit case of the demo's insured with its three
// illustrations, all three policies in the plan and every printed page ticked, in a data file of
// its own (a fresh configuration, the case record "QRV0D80" and the terminator).
#pragma once

#include <filesystem>
#include <string>

// Reads DEMO.ILX, DEMODI.ASD and DEMOLTC.ASD of `demo_dir` (as C:\DEMO\ of the run) and writes
// `demo_dir`/DEMOCASE.QRV. Returns what went wrong, empty on success.
std::string write_demo_case_record(const std::filesystem::path& demo_dir);
