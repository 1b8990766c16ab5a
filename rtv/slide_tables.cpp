/*
 * Holds the show's pictures and text blocks in two tables, indexed by the arguments that script
 * steps pass to SlideScreen. The picture table is constant, while the text blocks are built once
 * at start-up by make_blocks and stay writable. Positions are in VGA pixels and are scaled only
 * when drawn. Blocks for the summary begin as a fixed number of empty lines.
 */
#include "rtv/slide_tables.h"

namespace qrv::rtv {

// A script names a picture by its position here, so inserting or reordering entries changes what
// existing steps draw. Only the member name is given; the other fields keep the defaults of
// SlideImage.
const std::array<SlideImage, kSlideImageCount> SLIDE_IMAGES = {{
    {"CAPCNTR.PCX"},
    {"MONRIGHT.PCX"},
    {"PPLCVR.PCX"},
    {"CAPCVR.PCX"},
    {"BKG1.PCX"},
    {"PIE.PCX"},
    {"CAPRIGHT.PCX"},
    {"PPLRIGHT.PCX"},
    {"PROBLEM.PCX"},
    {"TAXES.PCX"},
    {"XMARK1.PCX"},
    {"XMARK2.PCX"},
    {"XMARK3.PCX"},
}};

// Must stay above SLIDE_TEXT_BLOCKS: objects in one source file are initialised in order of
// definition, and make_blocks copies these lines. The leading spaces are layout, since the blocks
// using them start at x 0. Asterisks take the place of spaces (10, 9 + 1, 8 + 2), so the wording
// starts in the same column on each line.
const std::vector<std::string> kSummaryFootnote = {
    "          Not Valid without presentation of an accompanying",
    "          personalized Life Insurance illustration.",
    "         *Assumed tax rate at retirement. Actual rate will depend on",
    "          federal and state tax laws at that time.",
    "        **Based on current tax laws for policy distributions.",
};

namespace {

// Blocks 22, 23, 30, 40, 61 and 76 are drawn by no slide and stay empty.
std::array<SlideTextBlock, kTextBlockCount> make_blocks() {
    // Value-initialised, so a block that is not assigned below has no lines and puts no text on
    // the screen.
    std::array<SlideTextBlock, kTextBlockCount> t{};
    t[0] = {FontRole::heading, 320, 99, 2, 8, false, {"Individual Retirement"}};
    t[1] = {FontRole::heading,
            21,
            51,
            1,
            8,
            false,
            {"There are two factors that will", "determine your standard of living",
             "after retirement:"}};
    t[2] = {FontRole::heading, 127, 200, 1, 8, false, {"MONEY"}};
    t[3] = {FontRole::heading, 53, 281, 1, 8, false, {"DEMOGRAPHICS"}};
    t[4] = {FontRole::heading, 133, 366, 1, 8, false, {"TAXES"}};
    t[5] = {FontRole::heading, 320, 30, 2, 8, false, {"MONEY"}};
    t[6] = {FontRole::body,
            53,
            66,
            1,
            8,
            false,
            {"According to a recent study by the", "Department of Health and Human Services,",
             "for every 100 people starting careers, the",
             "following situation exists at age 65..."}};
    // The figures in blocks 7 to 10 share out the 100 people named in block 6: 25 + 20 + 51 + 4 =
    // 100. A change to one needs a matching change in another.
    t[7] = {FontRole::body, 107, 188, 1, 8, false, {"25 Have died"}};
    // The first two numbers are x and y in VGA pixels; this y of 188 is drawn at 78 on CGA.
    t[8] = {FontRole::body,
            107,
            223,
            1,
            8,
            false,
            {"20 Have incomes below poverty level", "   (under $6,000 annually)"}};
    t[9] = {FontRole::body,
            107,
            280,
            1,
            8,
            false,
            {"51 Are dependent on government or others", "   (median income of $12,000)"}};
    t[10] = {FontRole::body,
             121,
             347,
             1,
             8,
             false,
             {"4 Are financially independent", "  (annual incomes over $35,000)"}};
    t[11] = {FontRole::body, 53, 410, 1, 8, false, {"These people didn't plan to fail..."}};
    // Blocks 11 and 12 are two halves of one sentence, kept apart so that a script can show the
    // second half as a step of its own.
    t[12] = {FontRole::body, 337, 442, 1, 8, false, {"they failed to plan!"}};
    t[13] = {FontRole::heading, 320, 30, 2, 8, false, {"Sources of a Typical Retirement Income"}};
    // The five shares in blocks 14 to 18 make up the whole: 34 + 24 + 2 + 22 + 18 = 100.
    t[14] = {FontRole::body, 428, 94, 1, 8, false, {"Savings", "34%"}};
    t[15] = {FontRole::body, 428, 158, 1, 8, false, {"Part-time Work", "24%"}};
    t[16] = {FontRole::body, 428, 223, 1, 8, false, {"Other", "2%"}};
    t[17] = {FontRole::body, 428, 287, 1, 8, false, {"Social Security", "22%"}};
    t[18] = {FontRole::body, 428, 351, 1, 8, false, {"Pension", "18%"}};
    // The 60% is the sum of blocks 14 to 16, 34 + 24 + 2, and is plain text, so it has to be
    // edited by hand when they change.
    t[19] = {FontRole::heading, 320, 390, 2, 8, false, {"Individual Efforts Provide 60%"}};
    t[20] = {FontRole::heading, 320, 30, 2, 8, false, {"DEMOGRAPHICS"}};
    t[21] = {FontRole::body,
             87,
             94,
             1,
             8,
             false,
             {"According to the U.S. Chamber of", "Commerce, by the year 2010 life",
              "expectancy is estimated to increase by", "10 to 15 years. People will have less",
              "resources and live longer."}};
    t[24] = {FontRole::heading, 320, 30, 2, 8, false, {"TAXES"}};
    // The y positions allow for the number of lines: the step is 40 after a one-line block (99 to
    // 139) and 72 after the two-line block 26 (139 to 211). Adding a line means moving the blocks
    // below it.
    t[25] = {FontRole::body, 106, 99, 1, 4, true, {"Consider our national debt"}};
    t[26] = {FontRole::body, 106, 139, 1, 4, true, {"Consider increased government", "programs"}};
    t[27] = {FontRole::body, 106, 211, 1, 4, true, {"Consider the aging of America"}};
    t[28] = {FontRole::body,
             106,
             251,
             1,
             4,
             true,
             {"Fewer people to pay taxes... more", "people dependent on government"}};
    t[29] = {FontRole::heading,
             320,
             350,
             2,
             8,
             false,
             {"Do you believe taxes will", "decrease or increase?"}};
    // Blocks 59 and 69 repeat this heading as separate entries, so a change of wording has to be
    // made in all three.
    t[31] = {FontRole::heading, 320, 30, 2, 8, false, {"Supplemental Life Insurance", "Plan"}};
    t[32] = {FontRole::body, 74, 116, 1, 4, true, {"Requires no IRS approval"}};
    t[33] = {FontRole::body, 74, 154, 1, 4, true, {"Tax free death benefit"}};
    t[34] = {FontRole::body, 74, 190, 1, 4, true, {"No limit to amount of contribution"}};
    t[35] = {FontRole::body, 74, 230, 1, 4, true, {"Tax deferred accumulation"}};
    // The two lines here are why the next block sits 66 lower, at 334, while the one-line
    // neighbours are 36 to 40 apart.
    t[36] = {FontRole::body,
             74,
             268,
             1,
             4,
             true,
             {"No early withdrawal penalty if structured", "properly"}};
    t[37] = {FontRole::body, 74, 334, 1, 4, true, {"May be in addition to traditional plan"}};
    t[38] = {FontRole::body, 74, 370, 1, 4, true, {"Flexible to match your needs"}};
    t[39] = {FontRole::body, 74, 409, 1, 4, true, {"Self completing feature available"}};
    t[41] = {FontRole::heading, 320, 30, 2, 8, false, {"TRADITIONAL RETIREMENT"}};
    t[42] = {FontRole::heading, 320, 67, 2, 8, false, {"Government Regulated"}};
    t[43] = {FontRole::heading, 88, 154, 1, 4, true, {"Pension Plans"}};
    t[44] = {FontRole::heading, 88, 203, 1, 4, true, {"Profit Sharing Plans"}};
    t[45] = {FontRole::heading, 88, 248, 1, 4, true, {"IRA"}};
    t[46] = {FontRole::heading, 88, 293, 1, 4, true, {"401(k)"}};
    t[47] = {FontRole::heading, 88, 339, 1, 4, true, {"SEPS"}};
    t[48] = {FontRole::heading, 88, 389, 1, 4, true, {"403(b)-TSA"}};
    t[49] = {FontRole::heading, 320, 30, 2, 8, false, {"Advantages of These Methods"}};
    t[50] = {FontRole::heading, 88, 119, 1, 4, true, {"Tax Deductible Contributions"}};
    t[51] = {FontRole::heading, 88, 167, 1, 4, true, {"A Systematic Accumulation", "Plan"}};
    // The second line belongs to this block, so the bullet is drawn once, beside the first line.
    t[52] = {FontRole::heading, 88, 0, 1, 4, true, {"Tax Deferred Accumulation"}};
    // Blocks 52 and 53 start with y 0, which is the top of the screen, so a real y has to be
    // stored in them before they are drawn below block 51.
    t[53] = {
        FontRole::heading, 88, 0, 1, 4, false, {"However...", "     Retirement Income is Taxable"}};
    t[54] = {FontRole::heading,
             320,
             30,
             2,
             8,
             false,
             {"Supplemental Life Insurance", "For Retirement Planning"}};
    // Blocks 55 to 57 form one sentence in three steps, each centred on the same x of 320.
    t[55] = {FontRole::heading, 320, 175, 2, 8, false, {"You can receive"}};
    t[56] = {FontRole::heading, 320, 208, 2, 8, false, {"retirement income"}};
    t[57] = {FontRole::heading, 320, 251, 2, 8, false, {"TAX  FREE"}};
    t[58] = {FontRole::body, 130, 359, 1, 8, false, {"...and many additional features..."}};
    t[59] = {FontRole::heading, 320, 30, 2, 8, false, {"Supplemental Life Insurance", "Plan"}};
    t[60] = {FontRole::body, 112, 122, 1, 4, true, {"Tax sheltered cash value growth"}};
    t[62] = {FontRole::body, 112, 160, 1, 4, true, {"Can be pledged as collateral for loan"}};
    t[63] = {FontRole::body, 112, 199, 1, 4, true, {"No tax penalty on policy loans"}};
    t[64] = {FontRole::body, 112, 238, 1, 4, true, {"No 15% excess accumulation tax"}};
    t[65] = {FontRole::body, 112, 278, 1, 4, true, {"No restrictive funding formulas"}};
    t[66] = {FontRole::body, 112, 317, 1, 4, true, {"Flexible funding"}};
    t[67] = {FontRole::body, 112, 357, 1, 4, true, {"Tax free income potential"}};
    t[68] = {FontRole::body, 112, 398, 1, 4, true, {"Significant Survivor benefits"}};
    t[69] = {FontRole::heading, 320, 30, 2, 8, false, {"Supplemental Life Insurance", "Plan"}};
    // Three lines from y 122 push the next block down to 220, a gap of 98 against 38 between the
    // one-line blocks that follow.
    t[70] = {FontRole::body,
             112,
             122,
             1,
             4,
             true,
             {"Self completing upon Total Disability", "through the Optional Waiver of",
              "Premium Benefit"}};
    t[71] = {FontRole::body, 112, 220, 1, 4, true, {"Bypasses probate"}};
    t[72] = {FontRole::body, 112, 258, 1, 4, true, {"Corporate or personal funding"}};
    // The empty strings are slots for text stored later. Each one still moves y down by a line
    // when drawn, so an unfilled slot leaves a gap and the lines after it keep their place.
    t[73] = {FontRole::summary, 77, 84, 1, 4, false, std::vector<std::string>(13)};
    t[74] = {FontRole::summary, 77, 300, 1, 4, false, std::vector<std::string>(9)};
    t[75] = {FontRole::summary, 0, 380, 1, 4, false, kSummaryFootnote};
    t[77] = {FontRole::summary, 320, 26, 2, 4, false, std::vector<std::string>(1)};
    t[78] = {FontRole::summary, 77, 55, 1, 4, false, std::vector<std::string>(1)};
    t[79] = {FontRole::summary, 77, 196, 1, 4, false, std::vector<std::string>(6)};
    // Holds its own copy of the footnote, as block 75 does, so altering the lines of one leaves
    // the other unchanged.
    t[80] = {FontRole::summary, 0, 380, 1, 8, false, kSummaryFootnote};
    t[81] = {FontRole::summary, 77, 247, 1, 4, false, std::vector<std::string>(6)};
    return t;
}

} // namespace

// Not const: a change made to a block lasts for the rest of the run, because make_blocks is called
// only here. Code that adjusts a block for one display has to set it again for the other.
std::array<SlideTextBlock, kTextBlockCount> SLIDE_TEXT_BLOCKS = make_blocks();

} // namespace qrv::rtv
