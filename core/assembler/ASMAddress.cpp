#include "assembler/ASMAddress.h"
#include "assembler/ASMToken.h"
#include "assembler/MIXAssembler.h"
#include "model/Globals.h"
#include "model/MIXLimits.h"
#include "model/MIXText.h"
#include "model/MIXWord.h"

namespace {

enum class TOperator { Add, Subtract, Multiply, Divide, Fraction, Field };

bool ToOperator(const std::string& token, TOperator& op)
{
    if (token == "+")
        op = TOperator::Add;
    else if (token == "-")
        op = TOperator::Subtract;
    else if (token == "*")
        op = TOperator::Multiply;
    else if (token == "/")
        op = TOperator::Divide;
    else if (token == "//")
        op = TOperator::Fraction;
    else if (token == ":")
        op = TOperator::Field;
    else
        return false;
    return true;
}

bool Enclosed(const std::string& text, char open, char close, size_t minLength)
{
    return text.size() >= minLength && text.front() == open && text.back() == close;
}

std::string Inner(const std::string& text) { return text.substr(1, text.size() - 2); }

} // namespace

std::string AddressFitWarning(int address)
{
    // An index register can take an address back by at most 4095.
    if (address < -MIXAddressLimit || address > MIXMemorySize - 1 + MIXAddressLimit)
        return "Calculated address out of range (even with indexing): " + std::to_string(address);
    if (address > MIXAddressLimit)
        return "Address " + std::to_string(address) + " does not fit in two bytes";
    return {};
}

void TASMAddress::Warn(const std::string& message) { FAssembler.AddWarning(FAssembler.CurrentLine(), message); }

void TASMAddress::Fail(const std::string& message) { FAssembler.CompileError(message); }

// address = instruction-address        for an instruction (EvaluateInstruction)
//         | char char char char char   for ALF: exactly five MIX characters, one per byte
//         | W-value                    for EQU, ORIG, CON and END, which need one
void TASMAddress::Evaluate(const TASMToken& opToken, const std::string& addressText, TMIXWord& word)
{
    FParser.SetText(addressText);
    if (opToken.Kind() == tkInstruction) {
        EvaluateInstruction(word, opToken.FieldIsRange());
        return;
    }
    if (opToken.Name() != "ALF") {
        if (addressText.empty())
            Fail(QuotedToken(opToken.Name()) + " requires an address field");
        EvaluateWValue(word);
        return;
    }
    if (addressText.size() != 5)
        Fail("ALF requires a 5 character address field");
    for (int i = 0; i < 5; ++i) {
        const int code = MIXCharCode(addressText[static_cast<size_t>(i)]);
        // The line passed the character-set check; a foreign byte here would
        // have to come from a rewritten line.
        if (code < 0)
            Fail(ForeignCharMessage(addressText, static_cast<size_t>(i)));
        word.SetField(i + 1, i + 1, code);
    }
}

// instruction-address = [A-part] [I-part] [F-part]
//   A-part = expression                (into (0:2); empty is 0; a lone symbol may
//                                       be a future reference; "-0" keeps its sign)
//   I-part = "," expression            (into (3:3), 0 to 6)
//   F-part = "(" expression ")"        (into (4:4); default the operation's own F;
//                                       L:R with 0 <= L <= R <= 5 where F is a field)
// and nothing after it.
void TASMAddress::EvaluateInstruction(TMIXWord& word, bool checkField)
{
    const std::string a = FParser.ReadAPart();
    int address = 0;
    if (!a.empty())
        address = EvaluateExpression(a, IsSymbol(a));
    word.SetField(0, 2, address);
    if (address == 0 && !a.empty() && a.front() == '-')
        word.SetField(0, 0, -1);
    if (std::string warning = AddressFitWarning(address); !warning.empty())
        Warn(warning);

    const std::string i = FParser.ReadIPart();
    int index = 0;
    if (!i.empty()) {
        if (i.size() < 2 || i.front() != ',')
            Fail("Invalid I-Part: " + QuotedToken(i));
        index = EvaluateExpression(i.substr(1), false);
    }
    if (index < 0 || index > 6)
        Fail("Index out of range: " + std::to_string(index));
    word.SetField(3, 3, index);

    const std::string f = FParser.ReadFPart();
    int field = word.GetField(4, 4);
    if (!f.empty()) {
        if (!Enclosed(f, '(', ')', 3))
            Fail("Invalid F-Part: " + QuotedToken(f));
        field = EvaluateExpression(Inner(f), false);
    }
    if (checkField) {
        const int l = field / 8, r = field % 8;
        if (!(0 <= l && l <= r && r <= 5))
            Fail("Field not in valid form (0 <= L <= R <= 5): " + std::to_string(field));
    } else if (field < 0 || field > 63) {
        // One byte holds 0 to 63: anything else would silently become another F.
        Warn("Field " + std::to_string(field) + " does not fit in one byte");
    }
    word.SetField(4, 4, field);

    if (!FParser.ReadExprToken().empty())
        Fail(
            "Extra operand in address: " + QuotedToken(FParser.Text().substr(static_cast<size_t>(FParser.Mark() - 1))));
}

// W-value = part { "," part }      part = expression [ "(" expression ")" ]
// Each part stores its value into the field written after it, (0:5) when
// none is; parts apply in order, so a later one overwrites an earlier one
// where their fields overlap: «1(1:2),5(3:4)», «-300», «1,2(5:5)».
//
// A state machine over the pieces ReadWValuePart cuts, «1» «(1:2)» «,5» «(3:4)»:
//   First    expression       -> Field
//   Field    "(" expr ")"     -> Further   store the value into that field
//   Field    "," or the end   -> Further   store the value into (0:5); a comma
//                                          piece is read again in Further
//   Further  "," expression   -> Field
// Any other piece: "Invalid expression in W-Value" in First and Further,
// "Invalid field in W-Value" in Field.
void TASMAddress::EvaluateWValue(TMIXWord& word)
{
    enum { First, Further, Field } state = First;
    int value = 0;
    std::string part = FParser.ReadWValuePart();
    while (!part.empty()) {
        switch (state) {
        case First:
            value = EvaluateExpression(part, false);
            state = Field;
            break;
        case Further:
            if (part.size() < 2 || part.front() != ',')
                Fail("Invalid expression in W-Value: " + QuotedToken(part));
            value = EvaluateExpression(part.substr(1), false);
            state = Field;
            break;
        case Field: {
            if (!Enclosed(part, '(', ')', 3))
                Fail("Invalid field in W-Value: " + QuotedToken(part));
            const int f = EvaluateExpression(Inner(part), false);
            word.SetField(f / 8, f % 8, value); // refuses an invalid (L:R) itself
            state = Further;
            break;
        }
        }
        part = FParser.ReadWValuePart();
        if (state == Field && part.empty()) {
            part = "(0:5)";
        } else if (state == Field && part.front() == ',') {
            // Store the default field first, then read the comma part again.
            part = "(0:5)";
            FParser.Backup();
        }
    }
}

// expression = [ "+" | "-" ] term { operator term }    (a leading sign acts on 0)
// operator   = "+" | "-" | "*" | "/" | "//" | ":"
// term       = "*" | number | symbol                   (EvaluateTerm)
// Strictly left to right, no precedence: «1+2*3» is 9. a // b is a * 2^30 / b,
// a : b is 8a + b; "/" and "//" truncate. The result lies within a word.
int TASMAddress::EvaluateExpression(const std::string& text, bool allowFuture)
{
    TASMParser parser(text);
    std::int64_t acc = 0;
    std::string token = parser.ReadExprToken();
    // A leading sign acts on 0.
    bool expectOperand = !(token == "+" || token == "-");
    TOperator pending = TOperator::Add;
    const auto overflow = [this] { Fail("Overflow occured in expression"); };
    while (!token.empty()) {
        if (expectOperand) {
            const std::int64_t v = FAssembler.EvaluateTerm(token, allowFuture);
            switch (pending) {
            case TOperator::Add:
                if (__builtin_add_overflow(acc, v, &acc))
                    overflow();
                break;
            case TOperator::Subtract:
                if (__builtin_sub_overflow(acc, v, &acc))
                    overflow();
                break;
            case TOperator::Multiply:
                if (__builtin_mul_overflow(acc, v, &acc))
                    overflow();
                break;
            case TOperator::Divide:
            case TOperator::Fraction:
                if (v == 0)
                    Fail("Division by zero in expression");
                if (pending == TOperator::Fraction && __builtin_mul_overflow(acc, MIXWordLimit + 1, &acc))
                    overflow();
                if (v == -1 && acc == INT64_MIN)
                    overflow();
                acc /= v;
                break;
            case TOperator::Field:
                if (__builtin_mul_overflow(acc, std::int64_t{8}, &acc) || __builtin_add_overflow(acc, v, &acc))
                    overflow();
                break;
            }
        } else if (!ToOperator(token, pending)) {
            Fail("Illegal operator in expression");
        }
        expectOperand = !expectOperand;
        token = parser.ReadExprToken();
    }
    if (expectOperand)
        Fail("Expression is missing last operand");
    if (acc > MIXWordLimit || acc < -MIXWordLimit)
        Fail("Overflow occured in expression: " + std::to_string(acc));
    return static_cast<int>(acc);
}
