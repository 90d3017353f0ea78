#pragma once
#include "assembler/MIXDiagnostic.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TASMAddress;
class TASMLexicon;
class TASMToken;
class TMIXLineList;
class TMIXProgram;
class TMIXWord;

// The one-pass MIX assembler.
//
//     TMIXStringList source({" ORIG 100", "START LDA =5=", " HLT", " END START"});
//     TMIXAssembler assembler(source);
//     bool ok = assembler.Assemble();       // true when no line failed
//     for (const TMIXDiagnostic& d : assembler.Diagnostics()) ... // errors and warnings
//     if (ok) machine.Load(assembler.Program());                  // the program image
//
// The source list is read, never changed: the assembler works on a copy, the
// program image's Lines, to which it appends the lines it generates for
// literals and undefined symbols. Each diagnostic holds the 1-based source
// line (or none), its kind and its text; Messages holds the same as the lines
// "Error - ({line}): {message}" and "Warning - ({line}):{message}", with
// "Global" for messages tied to no line. An error ends only its own line.
class TMIXAssembler {
public:
    // source is not owned and must outlive the assembler.
    explicit TMIXAssembler(const TMIXLineList& source);
    ~TMIXAssembler();
    TMIXAssembler(const TMIXAssembler&) = delete;
    TMIXAssembler& operator=(const TMIXAssembler&) = delete;

    // Forgets the last assembly: messages, program image, user symbols.
    void Reset();
    // Assembles the whole source; true when no error occurred (warnings
    // do not count).
    bool Assemble();
    // Called every few thousand lines of a long source with the lines done
    // and the working lines so far (literals add lines as they go); false
    // stops the assembly there: Assemble returns false and Cancelled says
    // why, with no program to load.
    std::function<bool(int done, int total)> OnProgress;
    bool Cancelled() const { return FCancelled; }

    // The errors and warnings of the last assembly, in the order they arose.
    const TMIXDiagnostics& Diagnostics() const { return FDiagnostics; }
    // The same as message lines (DiagnosticText).
    const std::vector<std::string>& Messages() const { return FMessages; }
    const TMIXProgram& Program() const { return *FProgram; }
    TMIXProgram& Program() { return *FProgram; }
    TASMLexicon& Lexicon() { return *FLexicon; }
    TASMAddress& AddressEvaluator() { return *FAddressEvaluator; }
    const TMIXLineList& Source() const { return FSource; }

    int LocationCounter() const { return FLocationCounter; }
    // Index, in the working source, of the line being assembled.
    int CurrentLine() const { return FCurrentLine; }
    const std::string& LocationField() const { return FLocationField; }
    const std::string& OperationField() const { return FOperationField; }
    const std::string& AddressField() const { return FAddressField; }
    const std::string& CommentField() const { return FCommentField; }

    // The 1-based editor line that working line index reports to.
    int SourceLineNumber(int index) const;
    // Lengthens the line map by n entries, then unsets every entry.
    void GrowLineMap(int n);

    // Prepares one line and splits it into the four fields; carriage returns
    // ending the line are its line end, not characters of it.
    void ParseLine(const std::string& line);
    // The value of one operand: "*", a number or a symbol. With allowFuture
    // an undefined symbol becomes pending and the result is the link to the
    // previous reference of its chain (-1 ends the chain).
    int EvaluateTerm(const std::string& token, bool allowFuture);
    // Closes the future-reference chain of a pending symbol with value;
    // returns the number of references closed.
    int ResolveFutureReferences(const std::string& symbol, int value, TMIXWord& word);

    [[noreturn]] void CompileError(const std::string& message);
    // A warning for working line index, or for no line with -1.
    void AddWarning(int line, const std::string& message);

private:
    // The future reference the current line made, undone when the line fails
    // before placing its word, so no chain points at a word never placed.
    struct TFutureReference {
        TASMToken* Token = nullptr;
        int Link = -1;          // the chain this line's reference continued
        bool Restarted = false; // a resolved local forward name started over
        int OldValue = 0;
    };

    void AssembleLine(int j, TMIXWord& w);
    void UseLiteral(int j);
    void Place(int j, const TMIXWord& w);
    // Raises "Location counter out of range: {n}" for a counter outside
    // memory; after a line it may stand at 4000, one past the last cell.
    void CheckLocationCounter(bool placing);
    void AddError(int line, const std::string& message);
    void AddDiagnostic(int line, TMIXDiagnosticKind kind, const std::string& text);
    // The warnings the ALF rule calls for on the line just parsed.
    void CheckALF(int line);
    void UndoFutureReference();
    int WorkCount() const;
    void AppendWork(const std::string& line, int reportsTo);

    const TMIXLineList& FSource;
    std::unique_ptr<TMIXProgram> FProgram;
    std::unique_ptr<TASMLexicon> FLexicon;
    std::unique_ptr<TASMAddress> FAddressEvaluator;
    TMIXDiagnostics FDiagnostics;
    std::vector<std::string> FMessages;
    // The working source: the editor's lines, rewritten and extended; it
    // becomes the program image's Lines when the pass ends.
    std::vector<std::string> FWork;
    std::vector<int> FLineMap;

    int FLocationCounter = 0;
    int FCurrentLine = 0;
    std::string FLocationField, FOperationField, FAddressField, FCommentField;
    // ALF only: the prepared character right after the five, or blank.
    char FALFNext = ' ';

    int FEditorLineCount = 0;
    int FLiteralCounter = 0;
    bool FEndSeen = false;
    bool FHltSeen = false;
    bool FPlaced = false;
    bool FCancelled = false;
    TFutureReference FFuture;
};
