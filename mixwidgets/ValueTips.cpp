/*
 * Formats machine words and assembler symbols as text for tooltips. Words come in as raw bits, a
 * sign bit beside a magnitude, so the sign is read apart from the number and a minus zero stays
 * visible. A string cut out by SymbolAt can serve as the name for SymbolTip, which looks it up in
 * the lexicon and adds the word of the cell its value points to. Nothing is kept between calls,
 * and an empty string means that there is nothing to show.
 */
#include "mixwidgets/ValueTips.h"

#include "assembler/ASMLexicon.h"
#include "assembler/ASMToken.h"
#include "model/Globals.h"
#include "model/MIXMemory.h"
#include "model/MIXWord.h"

QString WordDecimalText(std::uint32_t Bits)
{
    const QChar sign = (Bits & TMIXWord::SignBit) ? QLatin1Char('-') : QLatin1Char('+');
    return sign + QString::number(Bits & TMIXWord::MagnitudeMask);
}

QString WordBytesText(std::uint32_t Bits)
{
    QString text = (Bits & TMIXWord::SignBit) ? QStringLiteral("-") : QStringLiteral("+");
    // Byte 1 is the most significant: i = 1 shifts by 24, i = 5 by 0, and 63 keeps six bits. 4227
    // is 1 * 4096 + 2 * 64 + 3, hence 0 0 1 2 3.
    for (int i = 1; i <= 5; ++i)
        text += QLatin1Char(' ') + QString::number((Bits >> (6 * (5 - i))) & 63);
    return text + QStringLiteral(" = ") + WordDecimalText(Bits);
}

QString WordValueTip(std::uint32_t Bits, bool ShowFloat)
{
    QString tip = QStringLiteral("Decimal: ") + WordDecimalText(Bits);
    if (ShowFloat)
        tip += QStringLiteral("\nFloat: ") + QString::fromLatin1(FloatText(TMIXWord::DoubleOf(Bits)));
    return tip;
}

QString SymbolAt(const QString& Text, int Index)
{
    // The limit of 128 shuts out accented letters and foreign digits, which isLetterOrNumber
    // accepts. The index must lie inside the text; both loops below test that first.
    const auto inSymbol = [&Text](int i) {
        const QChar c = Text.at(i);
        return c.unicode() < 128 && c.isLetterOrNumber();
    };
    if (Index < 0 || Index >= Text.size() || !inSymbol(Index))
        return {};
    int first = Index, last = Index;
    while (first > 0 && inSymbol(first - 1))
        --first;
    while (last + 1 < Text.size() && inSymbol(last + 1))
        ++last;
    const QString symbol = Text.mid(first, last - first + 1);
    // Digits alone, such as 101, are a number and give no symbol; 2H has a letter and passes.
    for (const QChar c : symbol)
        if (c.isLetter())
            return symbol;
    return {};
}

QString SymbolTip(const TASMLexicon& Symbols, const TMIXMemory& Memory, const QString& Name)
{
    const std::string name = Name.toUpper().toStdString();
    // A local symbol names a different place at each use: no one value to show.
    if (IsLocalSymbol(name, 'H') || IsLocalSymbol(name, 'B') || IsLocalSymbol(name, 'F'))
        return {};
    const TASMToken* token = Symbols.Find(name);
    if (!token || token->Kind() != tkSymbol || token->Pending())
        return {};
    const int value = token->Word().Value();
    QString tip = QStringLiteral("%1 = %2").arg(QString::fromLatin1(token->Name().c_str())).arg(value);
    // A value outside memory, such as -1, names no cell, so the tip keeps its single line.
    if (value >= 0 && value < MIXMemorySize)
        tip += QStringLiteral("\nCell %1: %2").arg(value).arg(WordBytesText(Memory.Peek(value).Bits()));
    return tip;
}
