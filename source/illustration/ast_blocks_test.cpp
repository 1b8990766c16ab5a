/*
 * Checks the text block form from single fields up to whole files: the field parsers on one line,
 * header and end line matching, the block search, then complete client and policy texts read
 * through ill_parse_policy_blocks. The policy texts are written by hand or by a fixture writer.
 * Where a read has to fail, the target starts as the record from marked(), so that a partial store
 * would show as a difference.
 */
#include "source/illustration/ast_blocks.h"

#include <gtest/gtest.h>

#include "source/fixtures/illustration_writers.h"
#include "source/fixtures/sample_case.h"
#include "source/illustration/ast_fields.h"
#include "source/illustration/policy_blocks.h"

namespace qrv {
namespace {

using fixtures::to_bytes;

// With 2 places, "12.345" collects 1234 and the dropped 5 rounds it up to 1235; the sign is
// applied afterwards, so the negative case mirrors it. "0.449" with 1 place stays 4, because the
// first dropped digit alone decides and the 9 behind it does not carry.
TEST(AstFields, Decimals) {
    const struct {
        std::string field;
        int places;
        // Empty where the field has to leave the line invalid; the returned 0 is not compared
        // then, as 0 is also a good value.
        std::optional<std::int32_t> want;
    } cases[] = {
        {"12.345", 2, 1235},
        {"-12.345", 2, -1235},
        {"7", 3, 7000},
        {"7.", 3, 7000},
        {"+0.5", 0, 1},
        {"-0.5", 0, -1},
        {"0.449", 1, 4},
        {"1.2.3", 2, {}},
        {"", 2, {}},
        {" 5", 0, {}},
        {"5 ", 0, {}},
        {"1e3", 0, {}},
        {"21474836.47", 2, 2147483647},
        {"21474836.48", 2, {}},
        {"-21474836.48", 2, -2147483647 - 1},
        {"99999999999999999999", 0, {}},
    };
    for (const auto& c : cases) {
        AstFields f(c.field);
        const std::int32_t v = ill_ast_parse_decimal(f, c.places);
        EXPECT_EQ(f.valid(), c.want.has_value()) << c.field;
        if (c.want) {
            EXPECT_EQ(v, *c.want) << c.field;
        }
    }
}

// The calls share one position, so their order has to follow the fields of the line. After the
// sixth field the position is at the line end: still valid, but with nothing left to read.
TEST(AstFields, IntegersAndEmptyFields) {
    AstFields f("12,,-7,+3,65535,-32768");
    EXPECT_EQ(ill_ast_parse_long(f), 12);
    EXPECT_EQ(ill_ast_parse_long(f), 0); // two commas in a row: an empty field is 0
    EXPECT_EQ(ill_ast_parse_short(f), -7);
    EXPECT_EQ(ill_ast_parse_short(f), 3);
    EXPECT_EQ(ill_ast_parse_short(f), -1); // the low 16 bits of 65535
    EXPECT_EQ(ill_ast_parse_short(f), -32768);
    EXPECT_TRUE(f.valid());
    EXPECT_TRUE(f.at_end());
    ill_ast_parse_long(f); // a field that starts at the line end is invalid
    EXPECT_FALSE(f.valid());
    ill_ast_parse_long(f); // and stays so
    EXPECT_FALSE(f.valid());

    // These fail at different stages: "65536" and "-32769" parse as 32-bit values and miss the
    // 16-bit range, "2147483648" is already too large for the long parser, and "1x" and "--1" are
    // stopped by a character that is not a digit.
    for (const char* bad : {"65536", "-32769", "1x", "2147483648", "--1"}) {
        AstFields g(bad);
        ill_ast_parse_short(g);
        EXPECT_FALSE(g.valid()) << bad;
    }
    // The two ends of the 32-bit range: a magnitude of 2147483648 is accepted with a minus sign
    // and refused without one.
    AstFields big("2147483647,-2147483648");
    EXPECT_EQ(ill_ast_parse_long(big), 2147483647);
    EXPECT_EQ(ill_ast_parse_long(big), -2147483647 - 1);
    EXPECT_TRUE(big.valid());
}

// A comma inside quotes belongs to the text, and a quoted empty field reads the same as two
// adjacent commas. The last field is scanned to its closing quote although four characters are
// kept, so cutting a text does not make the line invalid.
TEST(AstFields, Strings) {
    AstFields f(R"("Smith, ""Jr""",plain text,"",,"abcdefghij")");
    EXPECT_EQ(ill_ast_parse_string(f, 36), R"(Smith, "Jr")");
    EXPECT_EQ(ill_ast_parse_string(f, 36), "plain text");
    EXPECT_EQ(ill_ast_parse_string(f, 36), "");
    EXPECT_EQ(ill_ast_parse_string(f, 36), "");
    EXPECT_EQ(ill_ast_parse_string(f, 5), "abcd"); // size 5: four characters and the NUL
    EXPECT_TRUE(f.valid());
    // Text between the closing quote and the comma, a quote left open to the line end, and a line
    // with no field to start.
    for (const char* bad : {R"("closed"x,1)", R"("never closed)", ""}) {
        AstFields g(bad);
        ill_ast_parse_string(g, 10);
        EXPECT_FALSE(g.valid()) << bad;
    }
}

// Text after the closing bracket is ignored in a header line, but an opening bracket or quote
// without its partner makes the line no header. CLIENT1 just fits the limit of 7 characters;
// CLIENT12 and LONGNAME have 8.
TEST(AstBlocks, HeaderLinesAndEndLines) {
    const struct {
        std::string line;
        std::optional<std::string> name;
    } cases[] = {{"[POLICY]", "POLICY"},
                 {"\"POLICY\"", "POLICY"},
                 {"POLICY", "POLICY"},
                 {"[POLICY] x", "POLICY"},
                 {"[POLICY", {}},
                 {"\"POLICY", {}},
                 {"", {}},
                 {"[]", {}},
                 {"CLIENT12", {}},
                 {"[LONGNAME]", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ill_ast_block_name(c.line), c.name) << c.line;
    }
    // End lines are matched more strictly than headers: the brackets have to pair, case counts and
    // a trailing blank is enough to miss.
    EXPECT_TRUE(ill_ast_is_end("END POLICY", "END POLICY"));
    EXPECT_TRUE(ill_ast_is_end("[END POLICY]", "END POLICY"));
    EXPECT_TRUE(ill_ast_is_end("\"END POLICY\"", "END POLICY"));
    EXPECT_FALSE(ill_ast_is_end("[END POLICY\"", "END POLICY"));
    EXPECT_FALSE(ill_ast_is_end("end policy", "END POLICY"));
    EXPECT_FALSE(ill_ast_is_end("END POLICY ", "END POLICY"));
}

// A block under another name is passed over up to its own end line, whichever of the forms its
// header uses. Without that end line the skip runs to the end of the file, and a malformed header
// stops the search even when a good one follows.
TEST(AstBlocks, TheSearchSkipsOtherBlocksAndStopsAtOtherLines) {
    const struct {
        std::string text;
        bool found;
    } cases[] = {
        {"[OTHER]\r\n1,2\r\n[END OTHER]\r\n\"POLICY\"\r\n", true},
        {"OTHER\r\n1,2\r\nEND OTHER\r\nPOLICY\r\n", true},
        {"[OTHER]\r\n[END OTHER]\r\n\r\n[POLICY]\r\n", false}, // a blank line ends the search
        {"[POLICY\r\n[POLICY]\r\n", false},
        {"[OTHER]\r\n1,2\r\n", false},
    };
    for (const auto& c : cases) {
        const auto bytes = to_bytes(c.text);
        TextLines lines(bytes);
        EXPECT_EQ(ill_ast_find_block(lines, "POLICY"), c.found) << c.text;
    }
}

// The failure test compares against a fresh call of this, so two calls have to give equal records.
PolicyIllustration marked() {
    return fixtures::marked_life("KEEP.AST");
}

LoadResult parse(const std::string& text, PolicyIllustration& p) {
    return ill_parse_policy_blocks(to_bytes(text), p, BlockForm::Text, Messages::Show);
}

TEST(AstPolicy, ReadsTheWriterOutput) {
    PolicyIllustration life = fixtures::sample_life();
    life.Version = 1;
    life.Options = 3;
    life.Flags = 0x3580; // kinds 0x01, 0x04, 0x10, 0x20; last header field set
    // Has to agree with EndOfYearAge below: the reader derives that field from bit 0x0400, giving
    // 0 when the bit is set and 1 when it is clear.
    life.OptionBits = 0x0401;
    life.EndOfYearAge = 0;
    // Amounts in the header have two implied decimals, so this one is 4200.12 and also checks the
    // digits after the point.
    life.InitialPremium = 420012;
    life.PremiumMode = 12;
    life.PlanKind = 4;
    // The comma and the quotes force the name through quoting and doubled quotes on its way out
    // and back.
    life.Client.Name.set("Smith, \"Jr\"");
    PolicyIllustration p = marked();
    ASSERT_TRUE(parse(fixtures::ast_policy_file(life), p));
    PolicyIllustration want = life;
    // The place of the file is not part of the block text, so both fields are taken from the
    // result and drop out of the comparison.
    want.Directory = p.Directory;
    want.FileName = p.FileName;
    EXPECT_EQ(p, want);
}

TEST(AstPolicy, AnEightFieldYearLineTakesTheLoansAndWithdrawalsForTax) {
    PolicyIllustration p;
    ASSERT_TRUE(parse("[CLIENT1]\n0,Ann,50,Female,Standard\n[END CLIENT1]\n"
                      "[POLICY]\n1,0,Plan,0,100000,5.5,1200,1,Annual,0,0,0,0,0,0\n"
                      "1,1200,300,40,5000,800,900,100000\n"
                      "[END POLICY]\n",
                      p));
    EXPECT_EQ(p.InterestRate, 5500);
    EXPECT_EQ(p.InitialPremium, 120000);
    EXPECT_EQ(p.EndOfYearAge, 1); // no option letters: bit 0x0400 clear
    // The row does not follow the order of the line: it takes fields 1, 2, 3, 6, 8 and 7. Fields 4
    // and 5 go to the value arrays checked below.
    EXPECT_EQ((p.Years[0]), (PolicyYearRow{1, 1200, 300, 800, 100000, 900}));
    EXPECT_EQ(p.Dividends[0], 40);
    EXPECT_EQ(p.Loans[0], 5000);
    EXPECT_EQ(p.Values4[0], 0);
    EXPECT_EQ(p.Values5[0], 0);
    EXPECT_EQ(p.Repayments[0], 0);
    // With fields 9 to 13 absent, the second loans come from field 5 and the second withdrawals
    // from field 3.
    EXPECT_EQ(p.SecondLoans[0], 5000);
    EXPECT_EQ(p.SecondWithdrawals[0], 300);
    EXPECT_EQ(p.Client.Sex.view(), "Female");
}

TEST(AstPolicy, OptionLettersAndAYearOutsideTheRange) {
    PolicyIllustration p;
    ASSERT_TRUE(parse("CLIENT1\n0,Ann,50,Female,Standard\nEND CLIENT1\n"
                      "POLICY\n1,0,Plan,0,1,1,1,1,A,1,0,0,0,0,0,EEEEBBBBBBB\n"
                      "101,5,5,5,5,5,5,5\n"
                      "2,5,5,5,5,5,5,5,1,2,3,-4,0\n",
                      p));
    EXPECT_EQ(p.OptionBits, 0x0401); // positions 0 and 10 differ from BEEEBBBBBBE
    EXPECT_EQ(p.EndOfYearAge, 0);
    EXPECT_EQ(p.Options, 1);
    EXPECT_EQ(p.Years[0].Year, 101); // the row is filled, no array element
    // The arrays are indexed by year minus 1, not by row: the second line is year 2 and fills
    // element 1, while element 0 stays 0.
    EXPECT_EQ(p.Loans, (YearValues{0, 5}));
    EXPECT_EQ(p.Values4[1], 1);
    EXPECT_EQ(p.Values5[1], 2);
    EXPECT_EQ(p.Repayments[1], 3);
    EXPECT_EQ(p.SecondLoans[1], 5);       // field 12 not positive: the loans
    EXPECT_EQ(p.SecondWithdrawals[1], 5); // field 13 not positive: the withdrawals
}

// A hundred year lines fill the block and reading stops there with success.
TEST(AstPolicy, AHundredAndFirstYearLineIsLeftUnread) {
    std::string text =
        "[CLIENT1]\n0,A,1,M,S\n[END CLIENT1]\n[POLICY]\n1,0,P,0,1,1,1,1,A,0,0,0,0,0,0\n";
    for (int y = 1; y <= 100; ++y) {
        text += std::to_string(y) + ",1,0,0,0,1,1,1\n";
    }
    // As a second year line this text would fail the read with an invalid data message, so success
    // shows that it was not looked at.
    text += "not a year line\n";
    PolicyIllustration p;
    ASSERT_TRUE(parse(text, p));
    EXPECT_EQ(p.Years[99].Year, 100);
}

// A block that is not found fails without a message; one that is found but bad names its fault.
// The version is judged before the rest of the line, so "2,0,P" is an unsupported version although
// its fields run out. Client data needs version 0, policy data version 1 and at least one year
// line.
TEST(AstPolicy, FailuresShowTheirMessageAndChangeNothing) {
    const std::string client = "[CLIENT1]\r\n0,Ann,50,Female,Standard\r\n[END CLIENT1]\r\n";
    const std::string header = "1,0,Plan,0,1,1,1,1,A,0,0,0,0,0,0\r\n";
    const std::string year = "1,1,0,0,0,1,1,1\r\n";
    const struct {
        std::string text;
        std::optional<std::string> message;
    } cases[] = {
        {"", {}},
        {"[POLICY]\r\n" + header + year + "[END POLICY]\r\n" + client, {}}, // POLICY first
        {client, {}},
        {"[CLIENT1]\r\nx,Ann,50,F,S\r\n[END CLIENT1]\r\n", "Invalid data block: Client data"},
        {"[CLIENT1]\r\n1,Ann,50,F,S\r\n[END CLIENT1]\r\n", "Unsupported version: Client data"},
        {"[CLIENT1]\r\n0,Ann,5x,F,S\r\n[END CLIENT1]\r\n", "Incorrect data format: Client data"},
        {"[CLIENT1]\r\n0,Ann,50,F\r\n[END CLIENT1]\r\n", "Incorrect data format: Client data"},
        {"[CLIENT1]\r\n0,Ann,50,F,S\r\n0,Bob,1,M,S\r\n",
         "Too many records in data block: Client data"},
        {"[CLIENT1]\r\n" + std::string(300, 'x') + "\r\n", "Invalid data block: Client data"},
        {client + "[POLICY]\r\n", "Invalid data block: Policy data"},
        {client + "[POLICY]\r\nx\r\n", "Invalid data block: Policy data"},
        {client + "[POLICY]\r\n2,0,P\r\n", "Unsupported version: Policy data"},
        {client + "[POLICY]\r\n1,0,Plan,0,1,1,1,1,A,0,0,0,0,0\r\n",
         "Incorrect data format: Policy data"},
        {client + "[POLICY]\r\n" + header + "[END POLICY]\r\n", "Invalid data block: Policy data"},
        {client + "[POLICY]\r\n" + header + year + "1,2,3\r\n", "Invalid data block: Policy data"},
        {client + "[POLICY]\r\n" + header + year + "1,1,0,0,0,1,1,1,9\r\n",
         "Invalid data block: Policy data"}, // a started group of optional fields
        {client + "[POLICY]\r\n" + header + year + std::string(256, '1') + "\r\n",
         "Invalid data block: Policy data"},
    };
    for (const auto& c : cases) {
        PolicyIllustration p = marked();
        const LoadResult r = parse(c.text, p);
        EXPECT_FALSE(r.loaded()) << c.text;
        EXPECT_EQ(p, marked()) << c.text;
        // Ends the test on a mismatch, because the text of the notice is read next.
        ASSERT_EQ(r.notice.has_value(), c.message.has_value()) << c.text;
        if (c.message) {
            EXPECT_EQ(r.notice->text, *c.message) << c.text;
        }
        // The same input without messages: inputs that gave a notice above must give none here.
        const LoadResult silent =
            ill_parse_policy_blocks(to_bytes(c.text), p, BlockForm::Text, Messages::Silent);
        EXPECT_FALSE(silent.notice.has_value());
    }
}

// Here the file ends right after the header line, and the missing data and end lines are no error.
// The age set beforehand shows that the block is cleared instead of keeping old values.
TEST(AstClient, AClientBlockWithoutDataLineReadsAsEmpty) {
    const auto bytes = to_bytes("[CLIENT1]");
    TextLines lines(bytes);
    ClientBlock c;
    c.Age = 9;
    EXPECT_TRUE(ill_ast_read_client(lines, c, true, Messages::Show).loaded());
    EXPECT_EQ(c, ClientBlock{});
}

} // namespace
} // namespace qrv
