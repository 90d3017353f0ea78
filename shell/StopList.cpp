/*
 * Turns stop conditions into debugger entries, and into settings text and back. Encode writes one
 * line per stop and Decode reads such lines, keeping those that parse. Restore passes a list
 * through Add while a lenient condition compiler is in place, then puts the strict one back.
 */
#include "shell/StopList.h"
#include "debug/MIXDebugger.h"
#include "debug/MIXExpressionCondition.h"
#include "model/MIXMemory.h"
#include <QRegularExpression>
#include <QStringList>
#include <climits>
#include <exception>

namespace {

// The position is the numeric value of TMIXStopKind: Encode indexes with the kind and Decode casts
// the index back, so the order must follow the enum.
const char* const KindNames[] = {"line", "cells", "register", "condition"};

// A condition that waits for its symbols: never holds.
class TUnassembledCondition : public TMIXCondition {
public:
    bool Holds(const TMIXMachine&) const override { return false; }
};

bool ToInt(const QString& Text, int& Value, int Min, int Max)
{
    // Value is written even on failure (0 when the text is no number), so a caller must go by the
    // result.
    bool ok = false;
    Value = Text.toInt(&ok);
    return ok && Value >= Min && Value <= Max;
}

} // namespace

int StopList::Add(TMIXDebugger& Debugger, const TMIXStopCondition& Stop, const TASMLexicon& Symbols)
{
    int id = 0;
    switch (Stop.Kind) {
    case skLine: id = Debugger.AddLineBreakpoint(Stop.Line); break;
    case skCells: id = Debugger.AddWatchCells(Stop.First, Stop.Last, Stop.Mode); break;
    case skRegister: id = Debugger.AddWatchRegister(Stop.Register); break;
    case skCondition: id = Debugger.AddCondition(Stop.Text, Symbols, Stop.Line); break;
    }
    // The adders take neither the hit limit nor the tick, so both are set through the new id; only
    // a disabled stop needs the second call.
    Debugger.SetStopAfter(id, Stop.StopAfter);
    if (!Stop.Enabled)
        Debugger.SetEnabled(id, false);
    return id;
}

QString StopList::Encode(const std::vector<TMIXStopCondition>& Stops)
{
    QStringList lines;
    for (const TMIXStopCondition& stop : Stops) {
        // An enabled watch for writes to cells 100 to 110 with StopAfter 0 becomes "cells 1 0 100
        // 110 write".
        QString line = QStringLiteral("%1 %2 %3 ")
                           .arg(QLatin1String(KindNames[stop.Kind]))
                           .arg(stop.Enabled ? 1 : 0)
                           .arg(stop.StopAfter);
        switch (stop.Kind) {
        case skLine: line += QString::number(stop.Line); break;
        case skCells:
            line += QStringLiteral("%1 %2 %3")
                        .arg(stop.First)
                        .arg(stop.Last)
                        .arg(stop.Mode == wmAnyWrite ? QStringLiteral("write") : QStringLiteral("change"));
            break;
        case skRegister: line += QLatin1String(WatchRegisterName(stop.Register)); break;
        case skCondition: line += QString::number(stop.Line) + QLatin1Char(' ') + QString::fromStdString(stop.Text);
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<TMIXStopCondition> StopList::Decode(const QString& Text)
{
    // The kind, the tick, the hit to stop after, and the rest.
    static const QRegularExpression entry(QStringLiteral("^\\s*(\\S+)\\s+([01])\\s+(\\d+)\\s+(.*?)\\s*$"));
    std::vector<TMIXStopCondition> stops;
    for (const QString& line : Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        int kind = 0;
        // An unknown name leaves kind at 4, one past the table, which rejects the line below.
        while (kind < 4 && m.captured(1) != QLatin1String(KindNames[kind]))
            ++kind;
        TMIXStopCondition stop;
        bool number = false;
        // The pattern admits digits of any length, so a number too large for 64 bits is caught
        // here.
        stop.StopAfter = m.captured(3).toLongLong(&number);
        bool ok = kind < 4 && number;
        stop.Kind = static_cast<TMIXStopKind>(ok ? kind : 0);
        stop.Enabled = m.captured(2) == QLatin1String("1");
        const QString rest = m.captured(4);
        const QStringList f = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line already rejected goes to the skLine branch, where the leading ok stops the
        // evaluation before f is read.
        switch (ok ? stop.Kind : skLine) {
        case skLine: ok = ok && f.size() == 1 && ToInt(f[0], stop.Line, 1, INT_MAX); break;
        case skCells:
            // The order matters: First is parsed before it serves as the lower bound of Last, so
            // "110 100 write" fails because 100 is below 110.
            ok = f.size() == 3 && ToInt(f[0], stop.First, 0, MIXMemorySize - 1) &&
                ToInt(f[1], stop.Last, stop.First, MIXMemorySize - 1) &&
                (f[2] == QLatin1String("change") || f[2] == QLatin1String("write"));
            stop.Mode = ok && f[2] == QLatin1String("write") ? wmAnyWrite : wmChange;
            break;
        case skRegister:
            ok = false;
            // The name is found by trying each register in enum order; the loop ends at the first
            // match, and anything but a single field never enters it.
            for (int r = wrA; r <= wrComparison && f.size() == 1 && !ok; ++r)
                if (f[0] == QLatin1String(WatchRegisterName(static_cast<TMIXWatchRegister>(r)))) {
                    stop.Register = static_cast<TMIXWatchRegister>(r);
                    ok = true;
                }
            break;
        case skCondition: {
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            ok = space > 0 && ToInt(rest.left(space), stop.Line, 0, INT_MAX);
            stop.Text = rest.mid(space + 1).trimmed().toStdString();
            ok = ok && !stop.Text.empty();
            break;
        }
        }
        if (ok)
            stops.push_back(stop);
    }
    return stops;
}

void StopList::Restore(TMIXDebugger& Debugger, const std::vector<TMIXStopCondition>& Stops, const TASMLexicon& Symbols)
{
    // Until the next assembly compiles them for real, a condition that does
    // not compile yet stands in as one that never holds.
    Debugger.SetConditionCompiler([](const std::string& text, const TASMLexicon& symbols) {
        try {
            return TMIXExpressionCondition::Compile(text, symbols);
        } catch (const std::exception&) {
            // The explicit base pointer type makes both returns of the lambda agree, which its
            // deduced return type requires.
            return std::unique_ptr<TMIXCondition>(std::make_unique<TUnassembledCondition>());
        }
    });
    for (const TMIXStopCondition& stop : Stops) {
        try {
            Add(Debugger, stop, Symbols);
        } catch (const std::exception&) {
            // An entry the debugger refuses is left out; nothing else is lost.
        }
    }
    // From here on a condition that does not compile raises its error again instead of becoming
    // one that never holds.
    Debugger.SetConditionCompiler(&TMIXExpressionCondition::Compile);
}
