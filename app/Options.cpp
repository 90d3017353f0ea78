#include "app/Options.h"
#include "app/Settings.h"

namespace {

// The section of the values that sit in the key itself.
constexpr QLatin1String KeyItself;
constexpr QLatin1String FontSection("Font");

template <typename T> struct TOption {
    QLatin1String Section;
    QLatin1String Name;
    T TOptions::*Value;
    T Default;
};

struct TIntOption : TOption<int> {
    TOptionRange Range;
};

// Held by: the main window (ReloadLastFile, AutoResetDevices), the machine (ConfirmNonASM,
// IncludeHLTTime), the CPU, memory and devices windows (ViewsStayOnTop), the listing (ShowCycleBars), the
// memory window (ShowDecimalColumn), the CPU and memory windows (ShowFloatValues).
const TOption<bool> BoolOptions[] = {
    {KeyItself, QLatin1String("ReloadLastFile"), &TOptions::ReloadLastFile, true},
    {KeyItself, QLatin1String("ViewsStayOnTop"), &TOptions::ViewsStayOnTop, true},
    {KeyItself, QLatin1String("ConfirmNonASM"), &TOptions::ConfirmNonASM, true},
    {KeyItself, QLatin1String("IncludeHLTTime"), &TOptions::IncludeHLTTime, false},
    {KeyItself, QLatin1String("AutoResetDevices"), &TOptions::AutoResetDevices, true},
    {KeyItself, QLatin1String("ShowCycleBars"), &TOptions::ShowCycleBars, false},
    {KeyItself, QLatin1String("ShowDecimalColumn"), &TOptions::ShowDecimalColumn, false},
    {KeyItself, QLatin1String("ShowFloatValues"), &TOptions::ShowFloatValues, false},
    {FontSection, QLatin1String("Bold"), &TOptions::FontBold, false},
    {FontSection, QLatin1String("Italic"), &TOptions::FontItalic, false},
};

// A value outside the range is a hand-edited mistake, not a wish: the Halt cycles (held by the machine)
// as the Options dialog admits them, a font size (held by the editor) a person can still work with, a
// device output limit (held by the output devices) that bounds the memory a run's output takes: a
// hundred million printer lines are some 12 GB, a history limit (held by the main window's history) between
// enough for a few checkpoints and more memory than a desktop has.
const TIntOption IntOptions[] = {
    {{KeyItself, QLatin1String("HaltCycles"), &TOptions::HaltCycles, 1000}, {0, 100000}},
    {{KeyItself, QLatin1String("DeviceOutputLimit"), &TOptions::DeviceOutputLimit, 1000000}, {1, 100000000}},
    {{KeyItself, QLatin1String("HistoryLimit"), &TOptions::HistoryLimit, 256}, {16, 65536}},
    {{FontSection, QLatin1String("Size"), &TOptions::FontSize, 10}, {1, 200}},
};

// The editor's font name; blank is no name.
const TOption<QString> TextOptions[] = {
    {FontSection, QLatin1String("Name"), &TOptions::FontName, DefaultFixedFontName},
};

} // namespace

TOptions TOptions::Defaults()
{
    TOptions options;
    for (const auto& o : BoolOptions)
        options.*o.Value = o.Default;
    for (const auto& o : IntOptions)
        options.*o.Value = o.Default;
    for (const auto& o : TextOptions)
        options.*o.Value = o.Default;
    return options;
}

TOptions TOptions::Read(const TSettingsStore& Store)
{
    TOptions options;
    for (const auto& o : BoolOptions)
        options.*o.Value = Store.ReadBool(o.Section, o.Name, o.Default);
    for (const auto& o : IntOptions) {
        const int value = Store.ReadInteger(o.Section, o.Name, o.Default);
        options.*o.Value = value < o.Range.Min || value > o.Range.Max ? o.Default : value;
    }
    for (const auto& o : TextOptions) {
        const QString value = Store.ReadString(o.Section, o.Name, o.Default).trimmed();
        options.*o.Value = value.isEmpty() ? o.Default : value;
    }
    return options;
}

void TOptions::Write(TSettingsStore& Store) const
{
    for (const auto& o : BoolOptions)
        Store.WriteBool(o.Section, o.Name, this->*o.Value);
    for (const auto& o : IntOptions)
        Store.WriteInteger(o.Section, o.Name, this->*o.Value);
    for (const auto& o : TextOptions)
        Store.WriteString(o.Section, o.Name, this->*o.Value);
}

TOptionRange OptionRange(int TOptions::*Option)
{
    for (const auto& o : IntOptions)
        if (o.Value == Option)
            return o.Range;
    return {0, 0};
}
