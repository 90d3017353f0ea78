/*
 * Turns text into numbers and day counts, and numbers into text, with no state kept between calls.
 * Both parsers ignore surrounding blanks and must match the whole remaining text. They write the
 * result only on success, so a caller can preset a fallback. NumberText can also write NAN and
 * INF, which TryTextToFloat refuses to read back.
 */
#include "controls/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

bool TryTextToFloat(const QString& Text, double& Value)
{
    const QByteArray s = Text.trimmed().toLatin1();
    const char* p = s.constData();
    const char* end = p + s.size();
    // Check the shape first: from_chars alone would take "inf", "nan" and hex forms.
    const char* q = p;
    if (q != end && (*q == '+' || *q == '-'))
        ++q;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." alone
    // fails.
    int digits = 0;
    while (q != end && *q >= '0' && *q <= '9') {
        ++q;
        ++digits;
    }
    if (q != end && *q == '.') {
        ++q;
        while (q != end && *q >= '0' && *q <= '9') {
            ++q;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (q != end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        int expDigits = 0;
        while (q != end && *q >= '0' && *q <= '9') {
            ++q;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (q != end)
        return false;
    // from_chars accepts a leading minus but no plus.
    if (*p == '+')
        ++p;
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ptr != end || !std::isfinite(v)) {
        if (r.ec != std::errc::result_out_of_range)
            return false;
        // Underflow reads as zero; overflow has no finite value.
        if (std::abs(v) > 1)
            return false;
    }
    Value = v;
    return true;
}

QString NumberText(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Catches negative zero as well, which would otherwise come out with a sign.
    if (Value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits once, then lay the digits out.
    char buf[40];
    // One digit stands before the point and 14 after. 1234.5 leaves the digits "12345" and
    // exponent 3. The exponent is read after rounding, so 999999999999999.9 counts as 1E15 and
    // takes the scientific form.
    std::snprintf(buf, sizeof buf, "%.14e", Value);
    const bool negative = buf[0] == '-';
    const char* m = buf + (negative ? 1 : 0);
    QString digits;
    for (const char* c = m; *c && *c != 'e'; ++c)
        if (*c != '.')
            digits += QLatin1Char(*c);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    if (exponent >= 15 || std::abs(Value) < 0.00001) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.0025 has digits "25" and exponent -3, so two zeros follow the point.
        out += QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole number gets back the zeros chopped above: 1200 has digits "12" and exponent 3,
        // so two are added.
        out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        out += digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return out;
}

int FloatToInt(double Value, bool Round)
{
    if (std::isnan(Value))
        return 0;
    const double v = Round ? std::nearbyint(Value) : std::trunc(Value);
    // The limits are tested before the cast, because casting a double outside the int range is
    // undefined. Infinities end here too.
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The whole part counts days from the epoch and the fraction is the time of day: "2024-03-01
// 13:45" gives 45352 + 49500 / 86400, about 45352.573.
bool TryTextToDateTime(const QString& Text, double& Value)
{
    static const QDate epoch(1899, 12, 30);
    const QString t = Text.simplified();
    if (t.isEmpty())
        return false;
    // Day comes before month in the slash and dot forms, so "1/3/2024" is the first of March.
    static const char* const dateForms[] = {"yyyy-MM-dd", "d/M/yyyy", "d.M.yyyy", "d/M/yy", "d.M.yy"};
    static const char* const timeForms[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"};
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString first = blank < 0 ? t : t.left(blank);
    const QString rest = blank < 0 ? QString() : t.mid(blank + 1);
    for (const char* df : dateForms) {
        const QDate d = QDate::fromString(first, QLatin1String(df));
        if (!d.isValid())
            continue;
        double days = epoch.daysTo(d);
        if (!rest.isEmpty()) {
            QTime tm;
            for (const char* tf : timeForms)
                if ((tm = QTime::fromString(rest, QLatin1String(tf))).isValid())
                    break;
            // Once the date matched, an unreadable rest fails the whole text instead of being
            // ignored.
            if (!tm.isValid())
                return false;
            days += tm.msecsSinceStartOfDay() / 86400000.0;
        }
        Value = days;
        return true;
    }
    // Tried on the whole text, since "1:45 PM" was split at its blank above. A time alone is a
    // fraction of a day: "6:00" gives 0.25.
    for (const char* tf : timeForms) {
        const QTime tm = QTime::fromString(t, QLatin1String(tf));
        if (tm.isValid()) {
            Value = tm.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}
