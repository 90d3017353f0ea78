// What MIX colouring, the gutter and the assembly marks cost the source
// editor on a 10,000-line program: one keystroke in the middle of it, and
// opening it. Each is measured with the colouring off as well, side by side.
#include "controls/MEditor.h"
#include "mixwidgets/MIXHighlighter.h"
#include "mixwidgets/MIXLineSpans.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 10000;

// A program of every kind of line: remark lines, locations, instructions
// with index and field, pseudo-operations, literals, local symbols, ALF.
QString ProgramLine(int i)
{
    switch (i % 10) {
    case 0: return QStringLiteral("* PART %1: WHAT THE NEXT LINES DO").arg(i);
    case 1: return QStringLiteral("L%1 LDA X%1,1(1:3) LOAD THE NEXT WORD").arg(i);
    case 2: return QStringLiteral("\tADD\t=%1=\tADD A LITERAL").arg(i % 1000);
    case 3: return QStringLiteral("2H\tJMP\t2F");
    case 4: return QStringLiteral(" STA 2000+%1*2,2 STORE").arg(i % 100);
    case 5: return QStringLiteral("X%1 CON %1(1:2),5(3:4)").arg(i);
    case 6: return QStringLiteral(" ALF HELLO GREETING");
    case 7: return QStringLiteral(" J1P 2B");
    case 8: return QStringLiteral("N%1 EQU %1").arg(i);
    default: return QStringLiteral("2H DECA 1 COUNT DOWN");
    }
}

QString ProgramText()
{
    QString text;
    for (int i = 0; i < kLines; ++i)
        text += ProgramLine(i) + QLatin1Char('\n');
    return text;
}

// A shown editor as the main window has it; range 0 switches colouring off.
std::unique_ptr<TMEditor> ShownEditor(bool coloured)
{
    auto editor = std::make_unique<TMEditor>();
    editor->SetCharCase(ecUpperCase);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    editor->setFont(font);
    editor->resize(800, 600);
    if (coloured)
        TMIXHighlighter::Attach(editor.get());
    editor->show();
    QCoreApplication::processEvents();
    return editor;
}

void SendKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// One keystroke in line 5000 of the program, typing and rubbing out in
// turn: range(0) 0 plain, 1 coloured, 2 coloured with a mark on every tenth
// line; range(1) 0 the keystroke alone, 1 the keystroke and then painting
// what it changed, 2 the keystroke and then repainting the whole editor.
void BM_Keystroke(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int paint = static_cast<int>(state.range(1));
    auto editor = ShownEditor(mode > 0);
    editor->setPlainText(ProgramText());
    if (mode == 2) {
        QList<TLineMark> marks;
        for (int line = 0; line < kLines; line += 10)
            marks.append({line, line % 20 ? lmWarning : lmError, QStringLiteral("message")});
        editor->SetLineMarks(marks);
    }
    editor->GoToLine(kLines / 2 + 1, false);
    QTextCursor c = editor->textCursor();
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 8);
    editor->setTextCursor(c);
    editor->centerCursor();
    QCoreApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            SendKey(editor.get(), Qt::Key_Backspace, QString());
        else
            SendKey(editor.get(), Qt::Key_X, QStringLiteral("x"));
        typed = !typed;
        if (paint == 1)
            QCoreApplication::processEvents();
        else if (paint == 2)
            editor->repaint();
    }
    benchmark::DoNotOptimize(editor->document()->blockCount());
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"mode", "paint"})
    ->Unit(benchmark::kMicrosecond);

// Opening the program from its file and showing it: range(0) 0 plain, 1 coloured.
void BM_OpenFile(benchmark::State& state)
{
    const bool coloured = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.mix"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the program");
        f.write(ProgramText().toLatin1());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = ShownEditor(coloured);
        state.ResumeTiming();
        if (!editor->OpenFile(path))
            state.SkipWithError("cannot open the program");
        editor->repaint();
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFile)->Arg(0)->Arg(1)->ArgName("coloured")->Unit(benchmark::kMillisecond);

// The split of one line into its coloured parts, over the whole program.
void BM_LineSpans(benchmark::State& state)
{
    QStringList lines;
    for (int i = 0; i < kLines; ++i)
        lines << ProgramLine(i);
    for (auto _ : state)
        for (const QString& line : lines)
            benchmark::DoNotOptimize(MIXLineSpans(line));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LineSpans)->Unit(benchmark::kMillisecond);

} // namespace
