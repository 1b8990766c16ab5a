#include "source/handoff/newest_loaders.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "source/handoff/dir_scan.h"
#include "source/illustration/load_by_extension.h"
#include "source/illustration/text_utils.h"

namespace qrv {

namespace {

std::string directory_or(std::string_view own, std::string_view fallback) {
    return std::string(own.empty() ? fallback : own);
}

bool same_insured(std::string_view a, std::string_view b) {
    a = trim_space(a);
    b = trim_space(b);
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The entries a filter keeps, newest first; ties keep the list's order.
template <typename Keep>
std::vector<DirEntry> newest_first(std::string_view directory, std::string_view pattern,
                                   Keep keep) {
    std::vector<DirEntry> kept;
    for (const DirEntry& e : scan_directory(directory, pattern)) {
        if (keep(join_path(directory, e.name))) {
            kept.push_back(e);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DirEntry& a, const DirEntry& b) { return is_newer(a, b); });
    return kept;
}

} // namespace

bool ill_load_newest_policy(PolicyIllustration& ill, std::string_view data_directory) {
    const std::string dir = directory_or(ill.Directory.view(), data_directory);
    const auto list = newest_first(dir, "*.*", [](const std::string& path) {
        PolicyIllustration scratch;
        return ill_load_by_extension(path, scratch, Messages::Silent).loaded();
    });
    for (const DirEntry& e : list) {
        if (ill_load_by_extension(join_path(dir, e.name), ill, Messages::Show)) {
            ill.FileName.set(e.name);
            ill.Directory.set(dir);
            return true;
        }
    }
    return false;
}

bool ill_load_newest_disability(DisabilityIllustration& d, std::int16_t life_age,
                                std::string_view data_directory) {
    const std::string dir = directory_or(d.directory(), data_directory);
    const auto list = newest_first(dir, "*.ASD", [&](const std::string& path) {
        DisabilityIllustration scratch;
        return ill_load_disability(path, scratch).loaded() && scratch.issue_age() == life_age;
    });
    if (list.empty() || !ill_load_disability(join_path(dir, list.front().name), d)) {
        return false;
    }
    d.set_file_name(list.front().name);
    d.set_directory(dir);
    return true;
}

bool ill_load_newest_ltc(CaseIllustrations& c, std::string_view data_directory) {
    const std::string dir = directory_or(c.ltc_directory.view(), data_directory);
    const std::int16_t age = c.life.Client.Age;
    const auto list = newest_first(dir, "*.*", [&](const std::string& path) {
        LtcIllustration scratch;
        return ltc_load_by_extension(path, scratch, Messages::Silent).loaded() &&
               scratch.Client.Age == age;
    });
    if (list.empty() ||
        !ltc_load_by_extension(join_path(dir, list.front().name), c.ltc, Messages::Show)) {
        return false;
    }
    c.ltc_file_name.set(list.front().name);
    c.ltc_directory.set(dir);
    return true;
}

void ill_load_companions(CaseIllustrations& c) {
    const std::string dir = c.life.Directory.str();
    const std::string insured = c.life.Client.Name.str();
    const std::int16_t age = c.life.Client.Age;

    const auto disability = newest_first(dir, "*.ASD", [&](const std::string& path) {
        DisabilityIllustration scratch;
        return ill_load_disability(path, scratch).loaded() && scratch.issue_age() == age &&
               same_insured(scratch.insured_name(), insured);
    });
    if (!disability.empty()) {
        DisabilityIllustration loaded = c.disability;
        if (ill_load_disability(join_path(dir, disability.front().name), loaded)) {
            loaded.set_file_name(disability.front().name.substr(0, 12));
            loaded.set_directory(dir);
            c.disability = loaded;
        }
    }

    const auto ltc = newest_first(dir, "*.*", [&](const std::string& path) {
        LtcIllustration scratch;
        return ltc_load_by_extension(path, scratch, Messages::Silent).loaded() &&
               scratch.Client.Age == age && same_insured(scratch.Client.Name.view(), insured);
    });
    if (!ltc.empty() &&
        ltc_load_by_extension(join_path(dir, ltc.front().name), c.ltc, Messages::Silent)) {
        c.ltc_file_name.set(ltc.front().name.substr(0, 12));
        c.ltc_directory.set(dir);
    }
}

} // namespace qrv
