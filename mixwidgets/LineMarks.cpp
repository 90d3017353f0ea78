#include "mixwidgets/LineMarks.h"
#include "bridge/TextBridge.h"

TLineMark LineMarkOfMessage(const QString& message)
{
    static const struct {
        QLatin1String Prefix;
        TLineMarkKind Kind;
    } kinds[] = {{QLatin1String("Error - ("), lmError}, {QLatin1String("Warning - ("), lmWarning}};
    for (const auto& k : kinds) {
        if (!message.startsWith(k.Prefix))
            continue;
        const qsizetype close = message.indexOf(QLatin1String("):"), k.Prefix.size());
        if (close < 0)
            return {};
        // Digits only: "Global", a sign or blanks name no line.
        const QStringView number = QStringView(message).mid(k.Prefix.size(), close - k.Prefix.size());
        if (number.isEmpty() || number.size() > 9)
            return {};
        for (const QChar c : number)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        const int line = number.toInt();
        if (line < 1)
            return {};
        QString text = message.mid(close + 2);
        // Errors put a blank after the colon, warnings do not.
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        return {line - 1, k.Kind, text};
    }
    return {};
}

QList<TLineMark> LineMarksOfMessages(const QStringList& messages)
{
    QList<TLineMark> marks;
    for (const QString& m : messages)
        if (TLineMark mark = LineMarkOfMessage(m); mark.Kind != lmNone)
            marks.append(std::move(mark));
    return marks;
}

QList<TLineMark> LineMarksOfMessages(const std::vector<std::string>& messages)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(messages.size()));
    for (const std::string& m : messages)
        texts.append(ToQString(m));
    return LineMarksOfMessages(texts);
}
