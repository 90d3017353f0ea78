// The program's text at its edges: lines of files, the GUI's UTF-16, and
// characters and tokens named in messages.
#include "model/MIXText.h"
#include "tests/support/core/CaseName.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    std::string text;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    // Spells out line ends, so that cases differing only there can be told apart: "A\r\nB" prints
    // as "A CR  LF B".
    for (const char ch : c.text)
        *os << (ch == '\r' ? " CR " : ch == '\n' ? " LF " : std::string(1, ch));
}

class SplitLines : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitLines, EveryKindOfLineEndIsOneLineEnd)
{
    EXPECT_EQ(SplitTextLines(GetParam().text), GetParam().lines) << testing::PrintToString(GetParam().text);
}

// A CR and LF next to each other, in either order, count as one end, while two of the same kind
// enclose an empty line. In "A\r\r\nB" the first CR ends A and the CR LF pair ends an empty line.
// A final line end adds no further line, so "" gives no lines but "\n" gives one. The explicit
// lengths in the last case keep the NUL inside the strings.
INSTANTIATE_TEST_SUITE_P(Text, SplitLines,
    testing::Values(SplitCase{"", {}}, SplitCase{"A", {"A"}}, SplitCase{"A\nB\n", {"A", "B"}},
        SplitCase{"A\r\nB\r\n", {"A", "B"}}, SplitCase{"A\rB\r", {"A", "B"}}, // old Mac files
        SplitCase{"A\n\rB", {"A", "B"}}, SplitCase{"A\nB", {"A", "B"}}, SplitCase{"\n", {""}}, SplitCase{"\r", {""}},
        SplitCase{"\r\n", {""}}, SplitCase{"A\n\nB", {"A", "", "B"}}, SplitCase{"A\r\rB", {"A", "", "B"}},
        SplitCase{"A\r\n\r\nB", {"A", "", "B"}}, SplitCase{"A\r\r\nB", {"A", "", "B"}},
        SplitCase{"LF\nCR\rCRLF\r\nEND", {"LF", "CR", "CRLF", "END"}},
        SplitCase{std::string("A\0B\n", 4), {std::string("A\0B", 3)}}),
    TCaseName());

TEST(Text, Utf16RoundTripsEveryCharacter)
{
    // The samples sit on the edges of the encodings: U+00FF is the last Latin-1 character, U+07FF
    // the last with two UTF-8 bytes, and U+1F600 needs a surrogate pair in UTF-16.
    const std::u16string samples[] = {u"", u"LDA 1000", u"caf\u00e9 \u00a2\u00ac", u"\u20ac100", u"\u0100",
        u"\U0001F600 face", u"\u00ff\u0100\u07ff\u0800\uffff"};
    for (const std::u16string& text : samples)
        EXPECT_EQ(Utf16OfText(TextOfUtf16(text)), text);
}

TEST(Text, Latin1IsOneBytePerCharacterAndTheRestIsUtf8)
{
    EXPECT_EQ(TextOfUtf16(u"\u00a2\u00ac"), "\xA2\xAC");
    EXPECT_EQ(TextOfUtf16(u"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(TextOfUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // An unpaired surrogate becomes the three bytes of its code, which do not
    // read back as a character: they stay three Latin-1 characters.
    EXPECT_EQ(TextOfUtf16(std::u16string(1, u'\xD800')), "\xED\xA0\x80");
    EXPECT_EQ(Utf16OfText("\xED\xA0\x80"), u"\xed\xa0\x80");
    // Latin-1 text that merely looks like UTF-8 of a Latin-1 letter stays Latin-1.
    EXPECT_EQ(Utf16OfText("\xC3\xA9"), u"\u00c3\u00a9");
    // The first two of the euro sign's three bytes are no complete character, so each is read as
    // Latin-1.
    EXPECT_EQ(Utf16OfText("\xE2\x82"), u"\xe2\x82");
}

TEST(Text, NamesCharactersSoTheyCannotGarbleAMessage)
{
    // The NUL is built by length because the literal "\0" would convert to an empty string. In the
    // last case the name takes all three bytes of the character at position 0 and leaves out the
    // "!".
    const std::pair<std::string, std::string> cases[] = {{std::string(1, '\0'), "NUL"}, {"\r", "CR"}, {"\n", "LF"},
        {"\x1B", "ESC"}, {"\b", "Control character 8"}, {"\x7F", "Control character 127"},
        {"\x80", "Control character 128"}, {"[", "["}, {"\xE9", "\xE9"}, {"\xE2\x82\xAC!", "\xE2\x82\xAC"}};
    for (const auto& [text, name] : cases)
        EXPECT_EQ(CharacterName(text, 0), name) << testing::PrintToString(text);
    EXPECT_EQ(ForeignCharMessage("AB\rC", 2), "CR is not in the MIX character set");
}

TEST(Text, QuotesAtMostFortyCharactersOfAToken)
{
    EXPECT_EQ(QuotedToken(""), "");
    EXPECT_EQ(QuotedToken(std::string(40, 'X')), std::string(40, 'X'));
    // 41 is the first length that is cut. The dots come on top of the forty characters, so the
    // result is 43 long.
    EXPECT_EQ(QuotedToken(std::string(41, 'X')), std::string(40, 'X') + "...");
    EXPECT_EQ(QuotedToken(std::string(10 << 20, 'Y')), std::string(40, 'Y') + "...");
}

TEST(Text, PlainLineEndsForATerminal)
{
    EXPECT_EQ(PlainLineEnds("A\r\n\r\nB"), "A\n\nB");
    EXPECT_EQ(PlainLineEnds("no line end"), "no line end");
    // Only a CR directly before an LF is dropped; a lone one stays, even at the end.
    EXPECT_EQ(PlainLineEnds("lone\rCR\r"), "lone\rCR\r");
}

} // namespace
