// DOS name rules: the 8.3 form, wildcards, short aliases and device names.
#include "platform/dos/dos_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// One pattern, one name and the expected answer. The rows agree with comparing both sides in the
// padded form that to_fcb gives, where '?' also accepts a blank.
struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

// Each row keeps one DOS behaviour of find-first matching.
const MatchCase match_cases[] = {
    {"*.*", "DATA.QRV", true},
    {"*.*", "README", true}, // "*.*" also finds names without an extension
    {"*", "README", true},   // no dot in the pattern: only names without an extension
    {"*", "DATA.QRV", false},
    {"*.ASD", "C_AUTO_C.ASD", true},
    {"*.asd", "C_AUTO_C.ASD", true}, // case is ignored
    {"*.ASD", "C_AUTO_C.AST", false},
    {"DATA.?RV", "DATA.QRV", true},
    {"AB?", "AB", true}, // '?' matches a missing character
    {"AB?.TXT", "AB.TXT", true},
    {"AB?", "ABCD", false},
    {"A*.T*", "ALPHA.TXT", true},
    {"A*.T*", "BETA.TXT", false},
    {"*X.TXT", "A.TXT", true}, // '*' takes the rest of its part; what follows is ignored
    {"LONGFILENAME.TXT", "LONGFILE.TXT", true}, // parts are cut to 8.3
    {"????????.???", "X", true},
    {"?.?", "AB", false},
    {"*.", "README", true},
    {"*.", "DATA.QRV", false},
    {"*.*", ".", true},
    {"*.*", "..", true},
    {"*.Q*", "..", false},
};

// In padded form "AB?" accepts "AB" because the third place is blank, but refuses "ABCD" because
// its fourth place holds D where the pattern has a blank. "*X.TXT" finds A.TXT because the star
// fills all eight places and the X is dropped.
TEST(DosWildcard, MatchesAsFindFirstDoes) {
    for (const auto& c : match_cases) {
        EXPECT_EQ(qrv::dos::wildcard_match(c.pattern, c.name), c.match)
            << "pattern " << c.pattern << " name " << c.name;
    }
}

// The form has 11 places, eight for the name and three for the extension, without the dot. Short
// parts are padded with blanks, long ones are cut, and a star becomes question marks up to the end
// of its part.
TEST(DosWildcard, FcbFormPadsAndFills) {
    EXPECT_EQ(qrv::dos::to_fcb("data.qrv"), "DATA    QRV");
    EXPECT_EQ(qrv::dos::to_fcb("*.A*"), "????????A??");
    EXPECT_EQ(qrv::dos::to_fcb("README"), "README     ");
    EXPECT_EQ(qrv::dos::to_fcb("ABCDEFGHIJ.KLMN"), "ABCDEFGHKLM");
    // The dot entries are kept as names; their dots do not separate an extension.
    EXPECT_EQ(qrv::dos::to_fcb(".."), "..         ");
}

// Exhaustive over a tiny alphabet: '?' everywhere matches every name; a pattern without
// wildcards matches exactly the names equal to it without regard to case.
TEST(DosWildcard, ExhaustiveTinyAlphabet) {
    // Lengths 1 to 3 over two letters give 2 + 4 + 8 = 14 strings, each with and without an
    // extension. That makes 28 names and 784 pairs, few enough to try them all.
    std::vector<std::string> names;
    const std::string alphabet = "aB";
    for (std::size_t len = 1; len <= 3; ++len) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < len; ++i) {
            count *= alphabet.size();
        }
        for (std::size_t n = 0; n < count; ++n) {
            std::string s;
            // The digits of n in base 2 choose the letters, lowest digit first: with length 2, n =
            // 1 gives "Ba".
            std::size_t v = n;
            for (std::size_t i = 0; i < len; ++i) {
                s += alphabet[v % alphabet.size()];
                v /= alphabet.size();
            }
            names.push_back(s);
            names.push_back(s + ".a");
        }
    }
    for (const auto& p : names) {
        for (const auto& n : names) {
            EXPECT_TRUE(qrv::dos::wildcard_match("????????.???", n)) << n;
            // Comparing in both roles also catches a pattern that wrongly matches a longer or
            // shorter name, such as "a" against "aB".
            EXPECT_EQ(qrv::dos::wildcard_match(p, n), qrv::dos::iequal(p, n)) << p << " / " << n;
        }
    }
}

// Lower case is accepted, but a name must have a base, at most one dot and no empty extension
// after it. Blanks, '+' and wildcards are refused, while signs such as '$', '~' and '#' are
// allowed.
TEST(DosName, ShortNameValidity) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"DATA.QRV", true},   {"data.qrv", true}, {"A", true},    {"ABCDEFGH.IJK", true},
        {"ABCDEFGHI", false}, {"A.BCDE", false},  {"A.", false},  {".A", false},
        {"", false},          {"A.B.C", false},   {"A B", false}, {"A+B", false},
        {"$$~1.!#", true},    {"A*B", false},     {"A?", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrv::dos::is_short_name(c.name), c.valid) << c.name;
    }
}

// short_names takes a whole directory at once because an alias depends on the other names in it.
// The result at each index belongs to the host name at that index.
TEST(DosName, ShortNamesOfADirectory) {
    struct Case {
        std::vector<std::string> host;
        std::vector<std::string> expected;
    };
    // In "archive.tar.gz" the last dot separates the extension and the inner one is dropped,
    // leaving ARCHIV~1.GZ. A leading dot is removed first, so ".bashrc" has no extension.
    // Forbidden characters turn into '_' byte by byte, so the two-byte letter in the CAF row gives
    // two.
    const Case cases[] = {
        {{"data.qrv", "README"}, {"DATA.QRV", "README"}},
        {{"Long File Name.text"}, {"LONGFI~1.TEX"}},
        {{"longname1.txt", "longname2.txt"}, {"LONGNA~1.TXT", "LONGNA~2.TXT"}},
        // A host name that is a DOS name keeps it even when an alias would come first.
        {{"longname1.txt", "LONGNA~1.TXT"}, {"LONGNA~2.TXT", "LONGNA~1.TXT"}},
        // Names that differ only in case: the later one gets an alias.
        {{"A.TXT", "a.txt"}, {"A.TXT", "A~1.TXT"}},
        {{".bashrc", ".config"}, {"BASHRC~1", "CONFIG~1"}},
        {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
        {{"a+b;c.txt"}, {"A_B_C~1.TXT"}},
        {{"caf\xc3\xa9.txt"}, {"CAF__~1.TXT"}},
        {{"..."}, {"_~1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrv::dos::short_names(c.host), c.expected) << c.host[0];
    }
}

// Uses 150 names with a common start, enough to reach numbers of one, two and three digits.
TEST(DosName, AliasesAreUniqueAndStable) {
    std::vector<std::string> host;
    for (int i = 0; i < 150; ++i) {
        host.push_back("report number " + std::to_string(i) + ".document");
    }
    auto first = qrv::dos::short_names(host);
    // Equal input must give equal aliases, or a name handed out by one search would not open the
    // same file later.
    EXPECT_EQ(first, qrv::dos::short_names(host));
    std::set<std::string> unique(first.begin(), first.end());
    EXPECT_EQ(unique.size(), host.size());
    for (const auto& s : first) {
        EXPECT_TRUE(qrv::dos::is_short_name(s)) << s;
    }
    EXPECT_EQ(first[0], "REPORT~1.DOC");
    // The base gives up a letter for each further digit so that the name stays within eight:
    // REPORT~1, REPOR~10, REPO~100.
    EXPECT_EQ(first[9], "REPOR~10.DOC");
    EXPECT_EQ(first[99], "REPO~100.DOC");
}

// The plain rule, written the slow way: every name in order takes the lowest free number.
std::vector<std::string> reference_short_names(const std::vector<std::string>& host) {
    // An empty entry means not named yet; the second pass relies on this to find the names that
    // still need an alias.
    std::vector<std::string> out(host.size());
    std::set<std::string> taken;
    for (std::size_t i = 0; i < host.size(); ++i) {
        bool ascii = true;
        for (char c : host[i]) {
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        }
        // The first pass must finish before any alias is made, so that real DOS names are reserved
        // wherever they stand in the list. The insert comes last in the condition: it reserves
        // only valid names, and it fails for a second name differing only in case, which then gets
        // an alias.
        if (ascii && qrv::dos::is_short_name(host[i]) &&
            taken.insert(qrv::dos::upper(host[i])).second) {
            out[i] = qrv::dos::upper(host[i]);
        }
    }
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (!out[i].empty()) {
            continue;
        }
        std::string h = host[i];
        // Leading dots are removed; a name made of nothing but dots becomes empty and later gets
        // the base "_".
        h.erase(0, h.find_first_not_of('.') == std::string::npos ? h.size()
                                                                 : h.find_first_not_of('.'));
        std::size_t dot = h.rfind('.');
        // Blanks and dots vanish, while every other character not allowed in a DOS name becomes
        // '_'. The cast to unsigned keeps bytes from 0x80 up from being negative in the
        // comparison.
        auto clean = [](const std::string& part) {
            std::string r;
            for (char c : part) {
                if (c == ' ' || c == '.') {
                    continue;
                }
                auto u = static_cast<unsigned char>(c);
                r += (u < 0x80 && qrv::dos::is_name_char(u)) ? qrv::dos::upper(c) : '_';
            }
            return r;
        };
        std::string base = clean(dot == std::string::npos ? h : h.substr(0, dot));
        // A name ending in a dot gives an empty extension, and then no dot is put into the alias.
        std::string ext = dot == std::string::npos ? "" : clean(h.substr(dot + 1)).substr(0, 3);
        if (base.empty()) {
            base = "_";
        }
        // Tries 1, 2, 3 and so on until the insert succeeds. The base is shortened by the length
        // of the tail, so a number with more digits also means a shorter start.
        for (int n = 1;; ++n) {
            std::string tail = "~" + std::to_string(n);
            std::string alias =
                base.substr(0, 8 - tail.size()) + tail + (ext.empty() ? "" : "." + ext);
            if (taken.insert(alias).second) {
                out[i] = alias;
                break;
            }
        }
    }
    return out;
}

// Differential: the counting shortcut gives what the plain rule gives, on directories full of
// near-collisions (shared prefixes, real names that look like aliases, many numbers).
TEST(DosName, ShortNamesAgreeWithThePlainRule) {
    // The fixed seed makes each run produce the same directories, so a failing round can be
    // repeated.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits from the upper half of the state, giving values from 0 to 32767.
        return (seed >> 16) & 0x7FFF;
    };
    // "report" and "reportx" share their first six letters and so compete for the same aliases,
    // while ".tar.gz" pushes extra letters into the base and ".text" is cut to TEX.
    const std::vector<std::string> stems = {"report", "reportx", "rep", "a b", ".cfg", "repor"};
    const std::vector<std::string> exts = {"", ".txt", ".text", ".t", ".tar.gz"};
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> host;
        int count = 1 + static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i) {
            unsigned kind = next() % 4;
            std::string stem = stems[next() % stems.size()];
            std::string ext = exts[next() % exts.size()];
            // Names that look like aliases take numbers away from the generated ones. From 10 on
            // they have nine characters before the dot, so they are not valid DOS names and need
            // an alias themselves.
            if (kind == 0) {
                host.push_back("REPORT~" + std::to_string(1 + next() % 12) + ".TXT");
            } else if (kind == 1) {
                host.push_back(stem + std::to_string(next() % 5) + ext);
            } else {
                // The blanks in these names always force an alias. Two of the four kinds come
                // here, so about half of a directory competes for numbers.
                host.push_back(stem + " long " + std::to_string(next() % 100) + ext);
            }
        }
        // A directory cannot hold the same name twice, and std::unique removes only neighbouring
        // duplicates, so the list is sorted first.
        std::sort(host.begin(), host.end());
        host.erase(std::unique(host.begin(), host.end()), host.end());
        EXPECT_EQ(qrv::dos::short_names(host), reference_short_names(host)) << "round " << round;
    }
}

// Case and extension are ignored, so LPT3.TXT is still the device LPT3, and PRN and AUX are given
// as LPT1 and COM1. The whole base must match: CONFIG and NULL only begin like devices, and they
// give an empty string as LPT4 does.
TEST(DosName, DeviceNames) {
    struct Case {
        const char* name;
        const char* device;
    };
    const Case cases[] = {
        {"LPT1", "LPT1"},     {"lpt2", "LPT2"}, {"LPT3.TXT", "LPT3"}, {"COM1", "COM1"},
        {"com2.dat", "COM2"}, {"CON", "CON"},   {"nul", "NUL"},       {"PRN", "LPT1"},
        {"AUX", "COM1"},      {"LPT4", ""},     {"CONFIG", ""},       {"NULL.TXT", ""},
        {"LPT", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrv::dos::device_name(c.name), c.device) << c.name;
    }
}

} // namespace
