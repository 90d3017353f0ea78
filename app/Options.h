#pragma once
// The program's options, each declared once (Options.cpp) with where the settings keep it, its default,
// the values it admits and who holds it while the program runs. The settings reader, the writer and
// the Options dialog all work from that table.
#include <QString>

class TSettingsStore;

// The fixed-pitch font the editor and the listing start in.
inline const QString DefaultFixedFontName = QStringLiteral("Courier New");

// One value of every option.
struct TOptions {
    bool ReloadLastFile;
    int HaltCycles;
    bool ViewsStayOnTop;
    bool ConfirmNonASM;
    bool IncludeHLTTime;
    bool AutoResetDevices;
    bool ShowCycleBars;
    // The memory window's "Decimal" column; the float values in the CPU and memory windows' tooltips.
    bool ShowDecimalColumn;
    bool ShowFloatValues;
    // The most lines a card punch or printer tab holds before the run stops.
    int DeviceOutputLimit;
    // The memory, in MB, that the run's history (Step Back, Run Backward) may take.
    int HistoryLimit;
    // The editor's font, which the listing shares.
    QString FontName;
    int FontSize; // in points
    bool FontBold;
    bool FontItalic;

    // Every option at its default.
    static TOptions Defaults();
    // What the store holds; a value that is missing, malformed or outside its range gives the default.
    static TOptions Read(const TSettingsStore& Store);
    void Write(TSettingsStore& Store) const;

    bool operator==(const TOptions&) const = default;
};

// The values an integer option admits.
struct TOptionRange {
    int Min;
    int Max;
};
TOptionRange OptionRange(int TOptions::*Option);
