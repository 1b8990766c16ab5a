/*
 * Converts between .ILX bytes and a PolicyIllustration and saves the result under a kept or
 * time-stamped name. The bytes are a 160-byte header, 22-byte year rows closed by an all-zero row
 * when fewer than 100 are written, then 400 bytes of loans and 400 of dividends. The writer adds
 * the loans to the withdrawals; the reader can split them only once the loans are in, so it takes
 * in the rows first and corrects them afterwards. Reader and writer share the header offsets,
 * which must change together.
 */
#include "source/illustration/ilx_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "source/illustration/byte_io.h"
#include "source/illustration/host_files.h"

namespace qrv {

namespace {

// One stored array, 100 values of 4 bytes. It must match the length of YearValues, as write_values
// grows the output by this much and then writes each element.
constexpr std::size_t kArrayBytes = 400;
constexpr const char* kWriteError = "Unable to write illustration data.";

// Adds in 64 bits, so five 32-bit values cannot overflow before wrap32 brings the sum back to 32
// bits.
std::int32_t five_value_sum(const PolicyYearRow& r) {
    return wrap32(static_cast<std::int64_t>(r.Premium) + r.Withdrawals + r.SurrenderValue +
                  r.DeathBenefit + r.AccumulationValue);
}

void read_values(std::span<const std::uint8_t> b, YearValues& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = get_i32(b, 4 * k);
    }
}

void write_values(std::vector<std::uint8_t>& out, const YearValues& v) {
    const std::size_t at = out.size();
    out.resize(at + kArrayBytes);
    for (std::size_t k = 0; k < v.size(); ++k) {
        put_i32(std::span<std::uint8_t>(out), at + 4 * k, v[k]);
    }
}

// The fields are packed without padding, so some numbers sit at odd offsets (the age at 117) and
// go through the byte helpers. `h` must hold all 160 bytes.
void decode_header(std::span<const std::uint8_t> h, PolicyIllustration& p) {
    p.ProductName.load(h.subspan(0, 74));
    p.Options = h[74];
    p.Reserved5 = h[75];
    p.PlanKind = get_u16(h, 76);
    std::copy_n(h.begin() + 78, 3, p.HeaderExtra.begin());
    p.Client.Name.load(h.subspan(81, 36));
    p.Client.Age = get_i16(h, 117);
    p.Client.Sex.load(h.subspan(119, 8));
    p.Client.RiskClass.load(h.subspan(127, 11));
    p.FaceAmount = get_i32(h, 138);
    p.InterestRate = get_i32(h, 142);
    p.PremiumModeText.load(h.subspan(146, 12));
    p.EndOfYearAge = get_i16(h, 158);
}

void encode_header(const PolicyIllustration& p, bool mec, std::span<std::uint8_t> h) {
    p.ProductName.store(h.subspan(0, 74));
    // This word covers bytes 74 and 75, which decode_header reads apart as Options and Reserved5.
    // The record's own Options and PlanKind are not consulted.
    put_u16(h, 74, mec ? 3 : 1);
    put_u16(h, 76, 0);
    std::copy(p.HeaderExtra.begin(), p.HeaderExtra.end(), h.begin() + 78);
    p.Client.Name.store(h.subspan(81, 36));
    put_i16(h, 117, p.Client.Age);
    p.Client.Sex.store(h.subspan(119, 8));
    p.Client.RiskClass.store(h.subspan(127, 11));
    put_i32(h, 138, p.FaceAmount);
    put_i32(h, 142, p.InterestRate);
    p.PremiumModeText.store(h.subspan(146, 12));
    put_i16(h, 158, p.EndOfYearAge);
}

} // namespace

LoadResult ill_parse_ilx(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                         Messages messages) {
    if (file.size() < kIlxHeaderSize) {
        return LoadResult::fail(LoadStatus::Damaged, messages, {kDamagedFileText, {}, false});
    }
    // Filled apart from `ill`, which is touched only by the commit at the end.
    PolicyIllustration p;
    decode_header(file.first(kIlxHeaderSize), p);
    p.OptionBits = p.EndOfYearAge == 0 ? kOptionNoEndOfYearAge : 0;

    std::size_t pos = kIlxHeaderSize;
    bool truncated = false;
    bool go_on = true;
    for (std::size_t k = 0; k < kIllustrationYears && go_on; ++k) {
        // `pos` moves only past whole rows, so it never exceeds the file size and this unsigned
        // subtraction cannot wrap.
        if (file.size() - pos < PolicyYearRow::kSize) {
            truncated = true;
            break;
        }
        p.Years[k] = decode_year_row(std::span<const std::uint8_t, PolicyYearRow::kSize>(
            file.subspan(pos, PolicyYearRow::kSize)));
        pos += PolicyYearRow::kSize;
        // The row that ends the loop is already stored and counted in `pos`, so the arrays start
        // right behind it: after 25 rows and the zero row, at 160 + 26 * 22 = 732.
        go_on = p.Years[k].Year > 0 && five_value_sum(p.Years[k]) > 0;
    }
    p.InitialPremium = p.Years[0].Premium;
    p.PremiumMode = 1;

    // A file that ends inside the rows or the two arrays keeps the rows read, with the
    // withdrawals still holding the loans.
    if (!truncated && file.size() - pos >= 2 * kArrayBytes) {
        read_values(file.subspan(pos, kArrayBytes), p.Loans);
        read_values(file.subspan(pos + kArrayBytes, kArrayBytes), p.Dividends);
        for (std::size_t k = 0; k < kIllustrationYears; ++k) {
            PolicyYearRow& row = p.Years[k];
            const int y = row.Year;
            // Premium and withdrawals are left out of this sum, so a row that was read can still
            // end the split.
            const std::int32_t s = wrap32(static_cast<std::int64_t>(row.SurrenderValue) +
                                          row.DeathBenefit + row.AccumulationValue);
            if (y <= 0 || s <= 0 || y > 100) {
                break;
            }
            // Indexed by the stored year, not by `k`: when the writer has skipped year 4, year 5
            // stands in row 3 but its loan is still in Loans[4].
            const auto at = static_cast<std::size_t>(y - 1);
            row.Withdrawals = sub32(row.Withdrawals, p.Loans[at]);
            p.SecondWithdrawals[at] = row.Withdrawals;
            p.SecondLoans[at] = p.Loans[at];
        }
    }
    commit_keeping_names(ill, p);
    return LoadResult::ok();
}

LoadResult ill_read_ilx(std::string_view path, PolicyIllustration& ill, Messages messages) {
    return parse_file_at(path, [&](std::span<const std::uint8_t> bytes) {
        return ill_parse_ilx(bytes, ill, messages);
    });
}

std::vector<std::uint8_t> ill_encode_ilx(const PolicyIllustration& work, bool modified_endowment) {
    std::vector<std::uint8_t> out(kIlxHeaderSize);
    encode_header(work, modified_endowment, out);
    const int age = work.Client.Age;
    // Age 70 leaves 30 rows, age 120 gives -20 and so none, and age -5 gives 105, cut to 100.
    const int limit = std::clamp(100 - age, 0, 100);
    int written = 0;
    for (int k = 0; k < limit; ++k) {
        PolicyYearRow row = work.Years[static_cast<std::size_t>(k)];
        if (row.Year <= 0 || five_value_sum(row) == 0) {
            continue;
        }
        row.Withdrawals = add32(row.Withdrawals, work.Loans[static_cast<std::size_t>(k)]);
        const std::size_t at = out.size();
        out.resize(at + PolicyYearRow::kSize);
        encode_year_row(row, std::span<std::uint8_t, PolicyYearRow::kSize>(
                                 std::span<std::uint8_t>(out).subspan(at, PolicyYearRow::kSize)));
        ++written;
    }
    // With 100 rows the reader stops by count, so only a shorter list needs the zero row to end
    // it.
    if (written < 100) {
        out.resize(out.size() + PolicyYearRow::kSize, 0);
    }
    write_values(out, work.Loans);
    write_values(out, work.Dividends);
    return out;
}

std::string ill_ilx_name(std::uint32_t seconds, std::string_view extension) {
    char buffer[16];
    // Eight digits, the dot, three characters and the closing zero take 13 of the 16 bytes. The
    // temporary string supplies the zero that a string_view need not have.
    std::snprintf(buffer, sizeof buffer, "%08lX.%.3s", static_cast<unsigned long>(seconds),
                  std::string(extension.substr(0, 3)).c_str());
    return buffer;
}

std::uint32_t current_name_seconds() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

bool ill_is_ilx_name(std::string_view name) {
    if (name.size() < 3) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - 3);
    // toupper is undefined for a negative char, hence the casts.
    return std::toupper(static_cast<unsigned char>(tail[0])) == 'I' &&
           std::toupper(static_cast<unsigned char>(tail[1])) == 'L' &&
           std::toupper(static_cast<unsigned char>(tail[2])) == 'X';
}

IlxSaveResult ill_save_ilx(PolicyIllustration& work, bool modified_endowment, IlxTarget target,
                           std::uint32_t now_seconds) {
    IlxSaveResult result;
    const std::vector<std::uint8_t> bytes = ill_encode_ilx(work, modified_endowment);
    const std::string directory = work.Directory.str();
    std::string error;
    // Replace without a file name goes to the new-name branch.
    if (target == IlxTarget::Replace && !work.FileName.empty()) {
        error = write_file_safely(host_path(directory + work.FileName.str()), bytes, true);
        if (error.empty()) {
            result.written = true;
        }
    } else {
        // A new name never replaces a file: when the name of this second is taken (a save
        // within the same second, or a file from elsewhere), the next free one is used.
        constexpr int kAttempts = 1000;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string name =
                ill_ilx_name(now_seconds + static_cast<std::uint32_t>(attempt), "ILX");
            const std::string path = host_path(directory + name);
            if (file_exists(path)) {
                continue;
            }
            error = write_file_safely(path, bytes, false);
            if (error.empty()) {
                work.FileName.set(name);
                result.written = true;
                break;
            }
            // A failure with the name still free has another cause, such as a missing directory,
            // which a different name would not cure; the loop then ends and keeps that error.
            if (file_exists(path)) {
                continue; // taken meanwhile
            }
            break;
        }
        // Reached with no error text when each name tried was already present before a write was
        // attempted.
        if (!result.written && error.empty()) {
            error = "no free file name";
        }
    }
    if (!result.written) {
        result.notice = Notice{kWriteError, error, false};
    }
    return result;
}

} // namespace qrv
