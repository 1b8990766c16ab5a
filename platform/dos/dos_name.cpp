/*
 * Holds the rules for 8.3 names: which names are valid, how wildcards match, and which alias a
 * host name gets. Matching compares two names in a fixed 11-byte form, base and extension padded
 * with blanks. Aliases are made for a whole directory at once, because each depends on the names
 * already taken and on their order in the list. The functions work on their arguments alone and
 * keep no state between calls.
 */
#include "platform/dos/dos_name.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace qrv::dos {

namespace {

// is_name_char accepts bytes from 0x80 up, so is_short_name alone would let a short UTF-8 name
// through. Here such a name is refused and gets an alias.
bool is_ascii_short_name(std::string_view name) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return is_short_name(name);
}

// One part of an alias: upper case, characters a DOS name cannot hold made '_', blanks and
// dots dropped.
std::string alias_part(std::string_view s) {
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '.') {
            continue;
        }
        // Works byte by byte: a two-byte UTF-8 letter becomes two '_'.
        if (u < 0x80 && is_name_char(u)) {
            out += upper(c);
        } else {
            out += '_';
        }
    }
    return out;
}

// The parts an alias is made of: base (upper case, at most 8) and extension (at most 3).
struct AliasParts {
    std::string base;
    std::string ext;
};

// Leading dots are skipped, so ".profile" has base "PROFILE" and no extension. The last remaining
// dot splits the name: "archive.tar.gz" gives "ARCHIVET" and "GZ".
AliasParts alias_parts(std::string_view host) {
    std::size_t start = host.find_first_not_of('.');
    std::string_view rest =
        start == std::string_view::npos ? std::string_view{} : host.substr(start);
    std::size_t dot = rest.rfind('.');
    AliasParts p;
    p.base = alias_part(dot == std::string_view::npos ? rest : rest.substr(0, dot));
    p.ext = dot == std::string_view::npos ? std::string{} : alias_part(rest.substr(dot + 1));
    // A base of nothing but blanks or dots would leave an alias starting with '~'.
    if (p.base.empty()) {
        p.base = "_";
    }
    if (p.base.size() > 8) {
        p.base.resize(8);
    }
    if (p.ext.size() > 3) {
        p.ext.resize(3);
    }
    return p;
}

// The number takes its room from the base: "LONGFILE" becomes "LONGFI~1" with 1 and "LONGF~10"
// with 10.
std::string make_alias(const AliasParts& p, int n) {
    std::string tail = "~" + std::to_string(n);
    std::size_t room = tail.size() < 8 ? 8 - tail.size() : 1;
    std::string alias = p.base.substr(0, room) + tail;
    if (!p.ext.empty()) {
        alias += '.';
        alias += p.ext;
    }
    return alias;
}

// Fills `width` bytes of the 11-byte form from one part of a name.
void fcb_part(std::string_view part, std::size_t width, std::string& out) {
    std::size_t used = 0;
    for (char c : part) {
        if (used == width) {
            break;
        }
        // '*' fills the rest of its part and whatever follows it there is ignored, so "A*B"
        // matches like "A*".
        if (c == '*') {
            while (used < width) {
                out += '?';
                ++used;
            }
            break;
        }
        out += upper(c);
        ++used;
    }
    out.append(width - used, ' ');
}

} // namespace

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 names stay intact.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = upper(c);
    }
    return out;
}

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

bool is_name_char(unsigned char c) {
    if (c >= 0x80) {
        return true;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    static constexpr std::string_view extra = "!#$%&'()-@^_`{}~";
    return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// Splits at the first dot. A second dot lands in the extension and is refused there, as '.' is no
// name character; ".A" and "A." fail for their empty part.
bool is_short_name(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) {
        return false;
    }
    if (dot != std::string_view::npos && ext.empty()) {
        return false;
    }
    for (char c : base) {
        if (!is_name_char(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    for (char c : ext) {
        if (!is_name_char(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string to_fcb(std::string_view name) {
    std::string out;
    out.reserve(11);
    // Splitting these at the dot would lose it: "." would become 11 blanks.
    if (name == "." || name == "..") {
        out = name;
        out.resize(11, ' ');
        return out;
    }
    std::size_t dot = name.find('.');
    fcb_part(name.substr(0, dot), 8, out);
    fcb_part(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1), 3, out);
    return out;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::string p = to_fcb(pattern);
    std::string n = to_fcb(name);
    for (std::size_t i = 0; i < 11; ++i) {
        if (p[i] != '?' && p[i] != n[i]) {
            return false;
        }
    }
    return true;
}

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> short_names(const std::vector<std::string>& host_names) {
    std::vector<std::string> result(host_names.size());
    std::set<std::string> taken;
    // Valid names are reserved first, so no alias can take one listed later: with "longfilename"
    // ahead of "LONGFI~1", the former gets "LONGFI~2".
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        const std::string& h = host_names[i];
        if (h != "." && h != ".." && is_ascii_short_name(h)) {
            std::string u = upper(h);
            // Of names differing only in case, the first keeps the plain form; "README" after
            // "readme" stays empty here and becomes "README~1" below.
            if (taken.insert(u).second) {
                result[i] = u;
            }
        }
    }
    // The alias for a number depends only on the first 6 characters of the base, the
    // extension and the number; numbers below a key's counter are known to be taken.
    std::map<std::string, int> next_number;
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        if (!result[i].empty()) {
            continue;
        }
        AliasParts parts = alias_parts(host_names[i]);
        std::string key = parts.base.substr(0, 6) + '.' + parts.ext;
        int& n = next_number.try_emplace(key, 1).first->second;
        for (;; ++n) {
            std::string alias = make_alias(parts, n);
            // The insert is the real test for uniqueness. Different keys can still meet: from 10
            // on, "LONGFI" and "LONGFA" both shorten to "LONGF".
            if (taken.insert(alias).second) {
                result[i] = alias;
                ++n;
                break;
            }
        }
    }
    return result;
}

// Expects a last component without a directory. Cutting at the first dot makes "lpt1.txt" the
// device LPT1; an ordinary name gives an empty result.
std::string device_name(std::string_view file_name) {
    std::string base = upper(file_name.substr(0, file_name.find('.')));
    static constexpr std::string_view devices[] = {"LPT1", "LPT2", "LPT3", "COM1",
                                                   "COM2", "CON",  "NUL"};
    for (std::string_view d : devices) {
        if (base == d) {
            return base;
        }
    }
    if (base == "PRN") {
        return "LPT1";
    }
    if (base == "AUX") {
        return "COM1";
    }
    return {};
}

} // namespace qrv::dos
