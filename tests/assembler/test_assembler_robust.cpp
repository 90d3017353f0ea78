/*
 * Random, huge and odd sources are assembled, and rules that hold for any source are checked
 * instead of exact output. SourceGenerator makes the random sources, assembleSound() assembles one
 * and passes the outcome to expectSound(), and the main loop assembles each a second time to see
 * that nothing is carried over. The remaining tests build their sources by hand for very long
 * lines, very many lines, cancelling, NUL bytes and CR LF line ends, and there the exact messages
 * are known.
 */
#include "AssemblerFixture.h"
#include "assembler/ASMLexicon.h"
#include <random>
#include <set>

namespace {

// What every assembly must keep, whatever the source: messages in one of the
// two forms naming a line of the working source or "Global", the result
// false exactly when there is an error, and an image the machine can load.
void expectSound(const TMIXAssembler& assembler, bool ok, const std::vector<std::string>& lines)
{
    // Counted in the working source, which includes the lines generated at END, since a message
    // may name one of those.
    const int lineCount = assembler.Program().Lines().Count();
    bool anyError = false;
    for (const std::string& m : assembler.Messages()) {
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the text.
        const bool error = m.rfind("Error - (", 0) == 0;
        const bool warning = m.rfind("Warning - (", 0) == 0;
        // A failed ASSERT leaves only this function and not the test that called it, which is why
        // the random loop asks HasFailure().
        ASSERT_TRUE(error || warning) << m;
        anyError = anyError || error;
        const size_t open = m.find('('), close = m.find("):", open);
        ASSERT_NE(close, std::string::npos) << m;
        const std::string line = m.substr(open + 1, close - open - 1);
        if (line != "Global") {
            // Digits alone, and at most seven of them, keep std::stoi below from throwing.
            ASSERT_TRUE(!line.empty() && line.size() < 8 && line.find_first_not_of("0123456789") == std::string::npos)
                << m;
            EXPECT_GE(std::stoi(line), 1) << m;
            EXPECT_LE(std::stoi(line), lineCount) << m;
        }
        if (error) {
            EXPECT_EQ(m.compare(close, 3, "): "), 0) << m;
        }
    }
    EXPECT_EQ(ok, !anyError) << testing::PrintToString(lines);
    const TMIXInstructionList& words = assembler.Program().Instructions();
    std::set<int> addresses;
    for (int i = 0; i < words.Count(); ++i) {
        const TMIXInstruction* w = words.Items(i);
        ASSERT_TRUE(w->Address() >= 0 && w->Address() < 4000);
        // insert() gives false in second when the address is already there, which means two words
        // claim one cell.
        EXPECT_TRUE(addresses.insert(w->Address()).second) << "two words at " << w->Address();
        // Pointers are compared: the lookup by address must give the very object the list holds,
        // not an equal one.
        EXPECT_EQ(words.AtAddress(w->Address()), w);
        // Source lines count from 0 and stop below lineCount, while the numbers in messages run
        // from 1 to lineCount.
        EXPECT_TRUE(w->SourceLine() >= 0 && w->SourceLine() < lineCount);
    }
    // The start address is checked only after success, since a failed source may have no usable
    // END.
    if (ok) {
        EXPECT_TRUE(assembler.Program().StartAddress() >= 0 && assembler.Program().StartAddress() < 4000);
    }
}

class RobustTest : public AssemblerTest {
protected:
    bool assembleSound(const std::vector<std::string>& lines)
    {
        const bool result = assemble(lines);
        expectSound(assembler, result, lines);
        return result;
    }
};

// Source text of every sort: random bytes, lines of assembler vocabulary in
// random order, and mutations of a working program.
class SourceGenerator {
public:
    // A fixed seed repeats the same sources on each run. The engine's numbers are set by the
    // standard but the distribution's are not, so another standard library may yield other
    // sources.
    explicit SourceGenerator(unsigned seed) : FRandom(seed) { }

    std::vector<std::string> randomBytes()
    {
        // From 0 to 11 lines of up to 39 bytes each, so an empty source and empty lines occur too.
        std::vector<std::string> lines(pick(12));
        for (std::string& line : lines)
            for (int n = pick(40); n > 0; --n)
                line += static_cast<char>(pick(256));
        return lines;
    }

    std::vector<std::string> vocabulary()
    {
        // The repeated empty string makes a line without a location more likely; the doubled
        // entries among the operations work the same way.
        static const std::vector<std::string> locations = {
            "", "", "X", "Y", "LOOP", "2H", "3H", "2B", "2F", "LDA", "A-B", "LITCON0000"};
        static const std::vector<std::string> operations = {"LDA", "STA", "JMP", "JBUS", "IN", "MOVE", "ENTA", "EQU",
            "ORIG", "CON", "ALF", "END", "HLT", "NOP", "FOO", "2H", "JMP", "LDA", "CON", "X"};
        static const std::vector<std::string> pieces = {"X", "Y", "LOOP", "2F", "2B", "3F", "*", "=", "==", "(", ")",
            ",", ":", "+", "-", "/", "//", "0", "1", "5", "63", "3999", "4000", "8094", "1073741823", "9999999999",
            "2H", "LITCON0000", "(1:5)", ",1", " ", "\t", "\r"};
        std::vector<std::string> lines(1 + pick(20));
        for (std::string& line : lines) {
            line = locations[pick(locations.size())] + (pick(4) ? " " : "\t") + operations[pick(operations.size())] +
                (pick(4) ? " " : "\t");
            // Up to six pieces are joined with nothing between them, so an address may be missing,
            // valid or nonsense.
            for (int n = pick(7); n > 0; --n)
                line += pieces[pick(pieces.size())];
        }
        return lines;
    }

    std::vector<std::string> mutated()
    {
        static const std::vector<std::string> program = {"* A PROGRAM", "BUF EQU 1000", " ORIG 100", "START IN BUF(16)",
            "2H LDA =5=,1(1:3)", " JBUS *(16)", " JMP 2F", " STA X", "2H ENTA 1", " JMP 2B", " CON 1(1:2),5(3:4)",
            " ALF HELLO", "X CON -7", " HLT", " END START"};
        static const std::string alphabet = " ABCHFXZ0123456789.,()+-*/=:\t";
        std::vector<std::string> lines = program;
        for (int n = 1 + pick(4); n > 0; --n) {
            std::string& line = lines[pick(lines.size())];
            // The empty line is set apart because pick() needs at least one value to choose from.
            const size_t at = line.empty() ? 0 : pick(line.size());
            switch (pick(4)) {
            case 0: line.insert(at, 1, alphabet[pick(alphabet.size())]); break;
            case 1:
                if (!line.empty())
                    line.erase(at, 1);
                break;
            case 2:
                if (!line.empty())
                    line[at] = alphabet[pick(alphabet.size())];
                break;
            // vector::insert allows its argument to be an element of the same vector. The
            // reference line may dangle afterwards, but the next round takes a new one. The index
            // is below the size, so the last line stays last.
            case 3: lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), line); break;
            }
        }
        return lines;
    }

private:
    // Gives 0 to n - 1. With n = 0 the subtraction would wrap to the largest size_t, so callers
    // must pass at least 1.
    int pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(FRandom)); }
    std::mt19937 FRandom;
};

TEST_F(RobustTest, AnySourceGivesMessagesAndASoundImage)
{
    SourceGenerator generate(20240611);
    for (int round = 0; round < 600; ++round) {
        // Braced elements are evaluated from left to right, so the three draws on the one random
        // stream come in a fixed order.
        for (const auto& lines : {generate.randomBytes(), generate.vocabulary(), generate.mutated()}) {
            const bool first = assembleSound(lines);
            // A copy, taken before the second assembly replaces the messages.
            const std::vector<std::string> firstMessages = messages();
            // Nothing of one assembly leaks into the next.
            EXPECT_EQ(assemble(lines), first);
            EXPECT_EQ(messages(), firstMessages);
            // Stops at the first bad source instead of burying it under the failures of later
            // rounds.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(RobustTest, MegabyteLines)
{
    const size_t mega = 1 << 20;
    std::string sum = " CON 1";
    while (sum.size() < mega)
        sum += "+1";
    // Each pass adds two characters to the six of " CON 1", so this is the number of added ones:
    // (1048576 - 5) / 2 = 524285, and with the first 1 the sum is 524286.
    const int terms = static_cast<int>((sum.size() - 5) / 2);
    assembleSound({" LDA " + std::string(mega, 'X'), sum, std::string(mega, '\t'), " HLT", " END 0"});
    const std::vector<std::string> expected = {
        // The token is quoted up to 40 characters: a megabyte symbol makes no megabyte message.
        "Error - (1): Symbol " + std::string(40, 'X') + "... is longer than 10 characters",
        "Error - (3): Line ended before operation part"};
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(valueAt(0), "+" + std::to_string(terms + 1));
}

TEST_F(RobustTest, HundredThousandLines)
{
    std::vector<std::string> lines;
    // EQU takes no cell, so there can be far more symbols than the 4000 words of memory.
    for (int i = 0; i < 20000; ++i)
        lines.push_back("S" + std::to_string(i) + " EQU " + std::to_string(i));
    lines.push_back(" LDA S3999");
    lines.push_back(" HLT");
    lines.push_back(" ORIG 3999");
    lines.push_back(" NOP");
    lines.push_back(" NOP");
    while (lines.size() < 99998)
        lines.push_back("* REMARK " + std::to_string(lines.size()));
    lines.push_back("S0 EQU 1");
    lines.push_back(" END 0");
    assembleSound(lines);
    EXPECT_EQ(messages(),
        (std::vector<std::string>{"Error - (20005): Location counter out of range: 4000",
            "Error - (99999): Location S0 has already appeared"}));
    EXPECT_EQ(fieldsAt(0), "+3999 0 5 8");
    EXPECT_EQ(fieldsAt(3999), "+0 0 0 0");
}

// A long source reports its progress now and then, and stopped there it
// leaves no program, no message and no symbol; the next assembly is whole.
TEST_F(RobustTest, ALongAssemblyReportsProgressAndCanBeStopped)
{
    std::vector<std::string> lines{"TOP EQU 7", " LDA =1=", " HLT"};
    while (lines.size() < 20000)
        lines.push_back("* REMARK");
    lines.push_back(" END 0");
    // The total counts the working lines: the literal adds one.
    std::vector<std::pair<int, int>> reports;
    // True lets the assembly go on and false stops it, so the report at 8192 is the last. The
    // lambda refers to a local vector, so the callback must not run after this test has ended.
    assembler.OnProgress = [&](int done, int total) {
        reports.emplace_back(done, total);
        return done < 8192;
    };
    // Plain assemble() is used because a stopped run fails without an error message, which
    // expectSound() would reject.
    EXPECT_FALSE(assemble(lines));
    EXPECT_TRUE(assembler.Cancelled());
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{4096, 20002}, {8192, 20002}}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(assembler.Program().Instructions().Count(), 0);
    // TOP is defined on the first line, long before the stop, so it can be missing only if the
    // symbols were cleared.
    EXPECT_EQ(assembler.Lexicon().Find("TOP"), nullptr);

    reports.clear();
    assembler.OnProgress = [&](int done, int total) {
        reports.emplace_back(done, total);
        return true;
    };
    EXPECT_TRUE(assemble(lines));
    EXPECT_FALSE(assembler.Cancelled());
    // Reports come every 4096 lines: 4096, 8192, 12288 and 16384. The next would be 20480, past
    // the 20002 lines.
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back(), (std::pair<int, int>{16384, 20002}));
    EXPECT_EQ(valueAt(2), "+1");
}

TEST_F(RobustTest, NulBytesAreForeignCharacters)
{
    // Built by count, since a "\0" literal would convert to an empty string.
    const std::string nul(1, '\0');
    assembleSound({" LDA 5" + nul, nul, "X" + nul + " NOP", " HLT", " END 0"});
    const std::string foreign = "NUL is not in the MIX character set";
    EXPECT_EQ(messages(),
        (std::vector<std::string>{"Error - (1): " + foreign, "Error - (2): " + foreign, "Error - (3): " + foreign}));
}

// Lines split from CR LF text keep their '\r': it is the line end there too.
TEST_F(RobustTest, CarriageReturnLineEndsAssembleAsLineFeeds)
{
    const std::vector<std::string> program = {"* REMARK", "", "X EQU 5", " ORIG 100", "2H LDA =7=", " JMP 2F",
        "2H JMP 2B", " LDA Y", " LDA 1,9", " JMP 1000(3)", " HLT", " END 100"};
    assemble(program);
    // Messages, lines and words are copied here, before the second assembly overwrites them.
    const std::vector<std::string> lfMessages = messages();
    const std::vector<std::string> lfLines = assembler.Program().Lines().Lines();
    std::vector<std::string> words;
    // Every cell is read, so a word placed at a wrong address would show as well.
    for (int a = 0; a < 4000; ++a)
        words.push_back(fieldsAt(a));

    std::vector<std::string> crlf = program;
    for (std::string& line : crlf)
        line += '\r';
    assemble(crlf);
    EXPECT_EQ(messages(), lfMessages);
    EXPECT_EQ(assembler.Program().Lines().Lines(), lfLines);
    for (int a = 0; a < 4000; ++a)
        EXPECT_EQ(fieldsAt(a), words[static_cast<size_t>(a)]) << "at " << a;
    // Guards the comparison above: two empty lists would be equal and prove nothing.
    EXPECT_EQ(lfMessages.size(), 3u);
}

} // namespace
