/*
 * Turns MIX source lines into a program image in one pass over a growing working copy. Each line
 * is split into fields, its address evaluated, its location symbol defined and its word placed at
 * the location counter. A symbol used before its definition is chained through the address fields
 * of the words that use it, and the definition walks the chain to fill them in. Literals and
 * undefined symbols append CON lines that the same loop assembles after the editor's lines. A
 * failing line throws, and the loop records the error, takes back the line's unfinished reference
 * and goes on.
 */
#include "assembler/MIXAssembler.h"
#include "assembler/ASMAddress.h"
#include "assembler/ASMLexicon.h"
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXLimits.h"
#include "model/MIXLineList.h"
#include "model/MIXLineScanner.h"
#include "model/MIXProgram.h"
#include "model/MIXText.h"
#include "model/MIXWord.h"
#include <cstdio>

namespace {

bool OutsideMemory(int address) { return address < 0 || address >= MIXMemorySize; }

// Carriage returns ending a line belong to its line end (CR LF text split at
// LF), never to the line: a MIX line cannot end in one.
std::string WithoutLineEnd(const std::string& line)
{
    size_t end = line.size();
    while (end > 0 && line[end - 1] == '\r')
        --end;
    return line.substr(0, end);
}

// The name of one of the first count literals: its generated line defines it
// later in the pass. A user symbol that merely holds "LITCON" is not one.
bool IsLiteralName(const std::string& name, int count)
{
    // Six letters and four digits, the shape UseLiteral gives its names.
    if (name.size() != 10 || name.compare(0, 6, "LITCON") != 0)
        return false;
    int number = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        number = number * 10 + (name[i] - '0');
    }
    // Numbering starts at 0: with a count of 2, LITCON0000 and LITCON0001 qualify and LITCON0002
    // is a user symbol.
    return number < count;
}

} // namespace

TMIXAssembler::TMIXAssembler(const TMIXLineList& source)
    : FSource(source), FProgram(std::make_unique<TMIXProgram>()), FLexicon(std::make_unique<TASMLexicon>()),
      FAddressEvaluator(std::make_unique<TASMAddress>(*this))
{ }

// Defined here because the header only declares the types held by unique_ptr, and deleting them
// needs their full definitions.
TMIXAssembler::~TMIXAssembler() = default;

void TMIXAssembler::Reset()
{
    FDiagnostics.clear();
    FMessages.clear();
    FProgram->Clear();
    // false drops the user symbols and keeps the built-in opcode table, so it is not rebuilt for
    // each assembly.
    FLexicon->Reset(false);
    FLocationCounter = 0;
    FCurrentLine = 0;
    FLineMap.clear();
    FCancelled = false;
}

int TMIXAssembler::SourceLineNumber(int index) const
{
    if (index < 0 || index >= static_cast<int>(FLineMap.size()) || FLineMap[static_cast<size_t>(index)] < 0)
        return index + 1;
    return FLineMap[static_cast<size_t>(index)] + 1;
}

// Since existing entries are unset too, call this before the pass starts; in mid-pass it would
// lose the editor lines that literals report to.
void TMIXAssembler::GrowLineMap(int n)
{
    FLineMap.resize(FLineMap.size() + static_cast<size_t>(n));
    std::fill(FLineMap.begin(), FLineMap.end(), -1);
}

void TMIXAssembler::CompileError(const std::string& message) { throw EMIXCompileError(message); }

void TMIXAssembler::AddDiagnostic(int line, TMIXDiagnosticKind kind, const std::string& text)
{
    // The number is translated now, while the map is current; a negative index bypasses the map.
    FDiagnostics.push_back({line < 0 ? TMIXDiagnostic::GlobalLine : SourceLineNumber(line), kind, text});
    FMessages.push_back(DiagnosticText(FDiagnostics.back()));
}

void TMIXAssembler::AddWarning(int line, const std::string& message) { AddDiagnostic(line, dkWarning, message); }

void TMIXAssembler::AddError(int line, const std::string& message) { AddDiagnostic(line, dkError, message); }

// The fields as SplitMIXFields cuts them (MIXLineScanner.h), after
// preparation (upper case, tabs expanded, MIX characters only).
void TMIXAssembler::ParseLine(const std::string& rawLine)
{
    // Cleared first so that a line rejected halfway leaves no field of the line before it.
    FLocationField.clear();
    FOperationField.clear();
    FAddressField.clear();
    FCommentField.clear();
    FALFNext = ' ';
    const std::string raw = WithoutLineEnd(rawLine);
    if (raw.empty())
        return;
    const std::string line = PrepareLine(raw, MIXTabWidth);
    const TMIXLineFields fields = SplitMIXFields(line);
    const auto text = [&line](const TMIXFieldSpan& span) { return line.substr(span.Start, span.Length()); };
    // With the other three fields empty, AssembleLine skips the line.
    if (fields.RemarkLine) {
        FCommentField = line;
        return;
    }
    FLocationField = text(fields.Location);
    if (fields.Operation.Empty())
        CompileError("Line ended before operation part");
    FOperationField = text(fields.Operation);
    if (fields.ShortALF())
        CompileError("ALF requires a five character address field");
    FAddressField = text(fields.Address);
    if (fields.IsALF && fields.Address.End < line.size())
        FALFNext = line[fields.Address.End];
    FCommentField = text(fields.Remark);
}

void TMIXAssembler::CheckALF(int line)
{
    if (FOperationField != "ALF")
        return;
    const std::string five = "\"" + FAddressField + "\"";
    // Other tools' layouts put the text a column later: the rule keeps the
    // five characters after the first blank and drops the rest unseen.
    if (FALFNext != ' ')
        AddWarning(line,
            "ALF takes the five characters after one blank: " + five + "; \"" + std::string(1, FALFNext) +
                "\" is left out");
    if (FAddressField.find('"') != std::string::npos)
        AddWarning(line,
            "ALF text " + five + " holds a double quote: it is a character here, where other MIX tools read " +
                "quotes as delimiters");
}

// term   = "*"                  the location counter
//        | number               1 to 10 digits, at most 2^31 - 1
//        | symbol               1 to 10 of A-Z and 0-9 with a letter: a defined
//                               symbol, a local dB or dF, or (allowFuture) a
//                               future reference; never dH
int TMIXAssembler::EvaluateTerm(const std::string& token, bool allowFuture)
{
    if (token == "*")
        return FLocationCounter;
    if (IsNumber(token)) {
        // Ten digits can reach 9999999999, beyond 32 bits, so the sum is kept in 64 and checked
        // afterwards.
        std::int64_t v = 0;
        for (char c : token)
            v = v * 10 + (c - '0');
        if (v > INT32_MAX)
            CompileError(QuotedToken(token) + " is not a valid number");
        return static_cast<int>(v);
    }
    if (!IsSymbol(token)) {
        if (token.size() > 10)
            CompileError("Symbol " + QuotedToken(token) + " is longer than 10 characters");
        CompileError(QuotedToken(token) + " is not a valid symbol");
    }
    if (IsLocalSymbol(token, 'H'))
        CompileError("Local symbol " + token + " cannot be used in the address field");

    TASMToken* entry = FLexicon->Find(token);
    // A local forward name whose chain was closed denotes the next digit-H
    // line again: the old value is never returned as a definition.
    const bool restart = entry && entry->Kind() == tkSymbol && !entry->Pending() && IsLocalSymbol(token, 'F');
    if (entry && !restart) {
        if (entry->Kind() != tkSymbol)
            CompileError("Symbol " + token + " is an operator or pseudo-operator");
        if (!entry->Pending())
            return entry->Word().Value();
        // Raised before the chain is touched, so a refused reference needs no undoing.
        if (!allowFuture)
            CompileError("Illegal future reference: " + token);
        // A pending symbol's word holds the address of its latest reference, and each referring
        // word holds the address of the one before. With uses at 100 and then 105, the word at 100
        // gets -1, the word at 105 gets 100, and the symbol holds 105.
        const int link = entry->Word().Value();
        FFuture = {entry, link, false, 0};
        entry->Word().SetValue(FLocationCounter);
        return link;
    }
    if (!allowFuture)
        CompileError("Illegal future reference: " + token);
    if (IsLocalSymbol(token, 'B'))
        CompileError("Local symbol " + token + " refers to non-existent previous location");
    if (restart) {
        // The old value is kept so that UndoFutureReference can return the name to its closed
        // state.
        FFuture = {entry, -1, true, entry->Word().Value()};
        entry->Word().SetValue(FLocationCounter);
    } else {
        entry = FLexicon->AddSymbol(token, FLocationCounter);
        FFuture = {entry, -1, false, 0};
    }
    // AddSymbol leaves Pending alone, so both a new and a restarted name are marked here; until
    // then the counter in the entry would read as a definition.
    entry->SetPending(true);
    return -1;
}

int TMIXAssembler::ResolveFutureReferences(const std::string& symbol, int value, TMIXWord& word)
{
    TASMToken* entry = FLexicon->Find(symbol);
    const bool localForward = IsLocalSymbol(symbol, 'F');
    if (!entry) {
        // No line has referred forward to this dH line, so there is nothing to close.
        if (localForward)
            return 0;
        CompileError("Internal Error: Can't find token " + symbol + " to fix it's address");
    }
    // A closed chain of a local forward name is not walked twice.
    if (!entry->Pending())
        return 0;
    // The current line's own reference heads the chain; its link is still in word.
    bool ownReference = FFuture.Token == entry;
    bool keepOpen = false;
    // Walks from the newest reference to the oldest. With the chain 105, 100, -1 and value 200,
    // both words get 200 in field 0:2 and the result is 2.
    int link = entry->Word().Value();
    int walked = 0;
    for (; link != -1; ++walked) {
        // Each cell holds one word, so a longer walk means that the links form a loop.
        if (walked > MIXMemorySize)
            CompileError("Internal Error: Can't find instruction for address " + std::to_string(link));
        int next;
        // The current word is not placed yet and cannot be found by address; it is patched in the
        // caller's word instead.
        if (ownReference && link == FLocationCounter) {
            ownReference = false;
            next = word.GetField(0, 2);
            if (localForward) {
                // nF on an nH line means the next nH: this reference stays open.
                word.SetField(0, 2, -1);
                FFuture.Link = -1;
                keepOpen = true;
            } else {
                word.SetField(0, 2, value);
            }
        } else {
            TMIXInstruction* referrer = FProgram->Instructions().AtAddress(link);
            if (!referrer)
                CompileError("Internal Error: Can't find instruction for address " + std::to_string(link));
            // The link must be read before the value overwrites it, as both use field 0:2.
            next = referrer->Word().GetField(0, 2);
            referrer->Word().SetField(0, 2, value);
        }
        link = next;
    }
    // For «2H JMP 2F» at 50, older references to 2F get 50, while 2F stays pending with a new
    // chain that holds only the word at 50.
    if (keepOpen)
        entry->Word().SetValue(FLocationCounter);
    else
        entry->SetPending(false);
    return walked;
}

// Acts only while the failed line's reference still heads a pending chain and its word was not
// placed. The head goes back to the previous link; a name first seen on this line stays pending
// with an empty chain, so END still reports it as undefined.
void TMIXAssembler::UndoFutureReference()
{
    TASMToken* entry = FFuture.Token;
    if (!entry || FPlaced || !entry->Pending() || entry->Word().Value() != FLocationCounter)
        return;
    if (FFuture.Restarted) {
        entry->SetPending(false);
        entry->Word().SetValue(FFuture.OldValue);
    } else {
        entry->Word().SetValue(FFuture.Link);
    }
}

int TMIXAssembler::WorkCount() const { return static_cast<int>(FWork.size()); }

// reportsTo is the zero-based editor line to name in messages, or -1 to let Assemble map the line
// to itself.
void TMIXAssembler::AppendWork(const std::string& line, int reportsTo)
{
    FWork.push_back(line);
    // The map grows with the working source, nested literals included.
    if (FLineMap.size() < FWork.size())
        FLineMap.resize(FWork.size(), -1);
    FLineMap[FWork.size() - 1] = reportsTo;
}

void TMIXAssembler::UseLiteral(int j)
{
    // The limit of 11 counts both equals signs.
    if (FAddressField.size() > 11)
        CompileError("Literal constants must be 9 characters or less");
    char name[32];
    std::snprintf(name, sizeof name, "LITCON%4.4d", FLiteralCounter++);
    // The new line takes over the map entry of line j, so an error in the literal, even a nested
    // one, is reported at the editor line that wrote it.
    AppendWork(std::string(name) + "\tCON\t" + FAddressField.substr(1, FAddressField.size() - 2),
        FLineMap[static_cast<size_t>(j)]);
    // The rewritten line serves the program's listing: «START LDA =5=» becomes START, LDA and «=5=
    // ;LITCON0000», separated by tabs.
    FWork[static_cast<size_t>(j)] = FLocationField + "\t" + FOperationField + "\t" + FAddressField + " ;" + name;
    // From here the literal is an ordinary future reference, closed when the appended CON line
    // defines the name.
    FAddressField = name;
}

void TMIXAssembler::CheckLocationCounter(bool placing)
{
    // Between lines the counter may stand one past the last cell: a word in
    // cell 3999, or a buffer reserved up to the top of memory, leaves it at
    // 4000. Only placing a word there fails.
    const int limit = placing ? MIXMemorySize - 1 : MIXMemorySize;
    if (FLocationCounter < 0 || FLocationCounter > limit)
        CompileError("Location counter out of range: " + std::to_string(FLocationCounter));
}

void TMIXAssembler::Place(int j, const TMIXWord& w)
{
    CheckLocationCounter(true);
    if (const TMIXInstruction* there = FProgram->Instructions().AtAddress(FLocationCounter))
        CompileError("Instruction at source line " + std::to_string(SourceLineNumber(there->SourceLine())) +
            " is already assembled at " + std::to_string(FLocationCounter));
    FProgram->Instructions().Add(std::make_unique<TMIXInstruction>(j, w, FLocationCounter));
    // Set last, so that a refused placement still counts as not placed and its reference is
    // undone.
    FPlaced = true;
}

void TMIXAssembler::AssembleLine(int j, TMIXWord& w)
{
    ParseLine(FWork[static_cast<size_t>(j)]);
    if (FLocationField.empty() && FOperationField.empty() && FAddressField.empty())
        return;
    CheckALF(j);
    const std::string& location = FLocationField;
    const std::string& operation = FOperationField;
    const bool isEnd = operation == "END", isEqu = operation == "EQU", isOrig = operation == "ORIG";
    // Generated lines follow END by design, so only editor lines are warned about.
    if (FEndSeen && j < FEditorLineCount)
        AddWarning(j, "Code should not appear after END");
    if (isEnd && !location.empty())
        AddWarning(j, "Location symbol ignored on END operation");
    if (isEnd && FEndSeen)
        CompileError("END has already occured");
    // The caller reuses one word for the whole pass.
    w.SetValue(0);

    if (IsLocalSymbol(location, 'B') || IsLocalSymbol(location, 'F'))
        CompileError("Cannot use local symbol " + QuotedToken(location) + " as a location");
    // toClose names the chain this line ends, toDefine the symbol it defines. A pending X is both;
    // 2H closes 2F and defines 2B.
    std::string toClose, toDefine = location;
    if (const TASMToken* known = location.empty() ? nullptr : FLexicon->Find(location)) {
        if (known->Kind() != tkSymbol)
            CompileError("Symbol " + QuotedToken(location) + " is an operator or pseudo-operator");
        if (IsLocalSymbol(location, 'H'))
            CompileError("Internal Error: Local symbol " + location + " shouldn't be in lexicon");
        if (!known->Pending())
            CompileError("Location " + QuotedToken(location) + " has already appeared");
        toClose = location;
    } else if (IsLocalSymbol(location, 'H')) {
        toClose = std::string{location[0], 'F'};
        toDefine = std::string{location[0], 'B'};
    }

    const TASMToken* entry = FLexicon->Find(operation);
    if (!entry || entry->Kind() == tkSymbol)
        CompileError("Symbol " + QuotedToken(operation) + " is not an operator or pseudo-operator");
    // Noted before the address is evaluated, so an END or HLT with a bad address does not also
    // bring the message that it never occurred.
    if (isEnd)
        FEndSeen = true;
    else if (operation == "HLT")
        FHltSeen = true;
    // Supplies the operation code and the default field before the address part is evaluated.
    if (entry->Kind() == tkInstruction)
        w.Assign(entry->Word());

    if (FAddressField.size() >= 2 && FAddressField.front() == '=' && FAddressField.back() == '=')
        UseLiteral(j);
    // Must precede the definition of the location symbol: in «2H JMP 2B» the operand means the
    // earlier 2H, not this line.
    FAddressEvaluator->Evaluate(*entry, FAddressField, w);

    if (isEnd) {
        if (OutsideMemory(w.Value()))
            CompileError("Starting location out of range: " + std::to_string(w.Value()));
        FProgram->SetStartAddress(w.Value());
    }
    if (isEqu) {
        if (toDefine.empty()) {
            AddWarning(j, "EQU with no location part is ignored");
        } else {
            // References made before the EQU take its value.
            if (!toClose.empty() && ResolveFutureReferences(toClose, w.Value(), w) > 0)
                if (std::string warning = AddressFitWarning(w.Value()); !warning.empty())
                    AddWarning(j, warning);
            // The same entry word holds the chain head until now, so the chain has to be closed
            // before the value replaces it.
            FLexicon->AddSymbol(toDefine, w.Value());
        }
    } else if (!isEnd) {
        // «X JMP X» after an earlier «JMP X»: the line's own reference closes with it.
        if (toClose.empty() && !toDefine.empty() && FFuture.Token && FFuture.Token->Name() == toDefine)
            toClose = toDefine;
        if (!toClose.empty())
            ResolveFutureReferences(toClose, FLocationCounter, w);
        // The counter has not moved yet: «X ORIG 200» at 100 defines X as 100. With no location,
        // toDefine is empty and AddSymbol adds nothing.
        FLexicon->AddSymbol(toDefine, FLocationCounter);
    }
    if (entry->FieldSelectsOp() && w.GetField(4, 4) != entry->Word().GetField(4, 4))
        AddWarning(j, "Changing the field for " + QuotedToken(operation) + " changes which instruction is executed");

    if (!isEqu && !isOrig && !isEnd)
        Place(j, w);
    // A line that failed earlier never gets here, so the next word takes the cell it would have
    // used.
    if (isOrig)
        FLocationCounter = w.Value();
    else if (!isEqu && !isEnd)
        ++FLocationCounter;
    CheckLocationCounter(false);

    if (isEnd) {
        std::vector<std::string> pending;
        FLexicon->GetPendingSymbols(pending);
        for (const std::string& name : pending) {
            // The CON line of a literal is already queued and will define the name.
            if (IsLiteralName(name, FLiteralCounter))
                continue;
            // As the location of a CON line, the undefined name closes its own chain, and its
            // references point to a cell holding 0.
            AppendWork(name + "\tCON\t0", -1);
            AddWarning(-1, "Undefined symbol: " + name);
        }
    }
}

bool TMIXAssembler::Assemble()
{
    Reset();
    const int editorLines = FSource.Count();
    FWork.clear();
    FWork.reserve(static_cast<size_t>(editorLines));
    for (int i = 0; i < editorLines; ++i)
        FWork.push_back(WithoutLineEnd(FSource.Line(i)));
    FEditorLineCount = editorLines;
    FEndSeen = FHltSeen = false;
    FLiteralCounter = 0;
    GrowLineMap(2 * editorLines);

    bool ok = true;
    TMIXWord w;
    constexpr int ProgressEvery = 4096;
    // WorkCount is read again each turn because AssembleLine may append lines.
    for (int j = 0; j < WorkCount(); ++j) {
        if (j % ProgressEvery == 0 && j > 0 && OnProgress && !OnProgress(j, WorkCount())) {
            Reset();
            // Set after Reset, which clears it.
            FCancelled = true;
            return false;
        }
        FCurrentLine = j;
        // Entries already set belong to literals and keep their editor line.
        if (FLineMap[static_cast<size_t>(j)] == -1)
            FLineMap[static_cast<size_t>(j)] = j;
        // A reference left from the previous line would otherwise be taken for this line's own
        // when a chain is closed.
        FFuture = {};
        FPlaced = false;
        try {
            AssembleLine(j, w);
        } catch (const EMIXError& e) {
            // Source errors and errors of the model's operations alike end the
            // line; anything else is not the source's fault and escapes.
            AddError(j, e.what());
            UndoFutureReference();
            ok = false;
        }
    }
    if (!FHltSeen)
        AddWarning(-1, "HLT never occured so program may not terminate");
    if (!FEndSeen) {
        AddError(-1, "Invalid program: END never occured");
        ok = false;
    }
    // Handed over after failures too; each placed word's source line is an index into this list.
    FProgram->Lines().Assign(FWork);
    return ok;
}
