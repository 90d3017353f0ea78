// The IDE's command line: help and version win wherever they stand, one FILE at most, "--" ends the
// options, and anything else is a usage error that names the argument.
#include "program/CommandLine.h"
#include "app/Application.h"
#include <QTest>

// Lets QVariant carry the enum, which addColumn and QFETCH need for the action column.
Q_DECLARE_METATYPE(TCommandLine::TAction)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before parse and then runs parse once for each row. The values of a row
    // must follow the order and types of the columns. Where the action is not caStart, the file
    // column is empty, even if a FILE was among the arguments.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<TCommandLine::TAction>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        using L = QStringList;
        QTest::newRow("nothing") << L{} << TCommandLine::caStart << ""
                                 << "";
        QTest::newRow("a file") << L{"prog.mix"} << TCommandLine::caStart << "prog.mix"
                                << "";
        QTest::newRow("a path with blanks")
            << L{"/tmp/my progs/a.mix"} << TCommandLine::caStart << "/tmp/my progs/a.mix"
            << "";
        QTest::newRow("--help") << L{"--help"} << TCommandLine::caHelp << ""
                                << "";
        QTest::newRow("-h") << L{"-h"} << TCommandLine::caHelp << ""
                            << "";
        QTest::newRow("--version") << L{"--version"} << TCommandLine::caVersion << ""
                                   << "";
        QTest::newRow("-v") << L{"-v"} << TCommandLine::caVersion << ""
                            << "";
        // Before Qt has taken its options out, they look unknown: help must still answer.
        QTest::newRow("help among Qt's options") << L{"-platform", "offscreen", "--help"} << TCommandLine::caHelp << ""
                                                 << "";
        QTest::newRow("help after a file") << L{"a.mix", "--version"} << TCommandLine::caVersion << ""
                                           << "";
        // The second file is already an error when --help comes, so parsing may not stop at the
        // first mistake: the whole list has to be searched for help and version.
        QTest::newRow("help after an error") << L{"a.mix", "b.mix", "--help"} << TCommandLine::caHelp << ""
                                             << "";
        QTest::newRow("unknown option") << L{"--frobnicate"} << TCommandLine::caUsageError << ""
                                        << "unknown option '--frobnicate'";
        QTest::newRow("two files") << L{"a.mix", "b.mix"} << TCommandLine::caUsageError << ""
                                   << "only one FILE may be given, found 'a.mix' and 'b.mix'";
        // An empty argument is not the same as none: it is refused, while an empty list starts
        // normally.
        QTest::newRow("empty name") << L{""} << TCommandLine::caUsageError << ""
                                    << "an empty file name";
        // Behind "--" even a known option is taken as a file name.
        QTest::newRow("after --") << L{"--", "--help"} << TCommandLine::caStart << "--help"
                                  << "";
        QTest::newRow("dash file after --") << L{"--", "-odd.mix"} << TCommandLine::caStart << "-odd.mix"
                                            << "";
        // Both options are unknown, and the message names the one further left.
        QTest::newRow("first error reported") << L{"-x", "-y"} << TCommandLine::caUsageError << ""
                                              << "unknown option '-x'";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(TCommandLine::TAction, action);
        QFETCH(QString, file);
        QFETCH(QString, error);
        // The three fields are compared in every row, so a successful parse must also leave the
        // error empty.
        const TCommandLine line = ParseCommandLine(args);
        QCOMPARE(line.Action, action);
        QCOMPARE(line.FileName, file);
        QCOMPARE(line.Error, error);
    }

    void answersEndInALineBreak()
    {
        QVERIFY(UsageText().startsWith(QStringLiteral("Usage: vortik [FILE]\n")));
        QVERIFY(UsageText().endsWith(QLatin1Char('\n')));
        QCOMPARE(VersionText(), QStringLiteral("vortik %1\n").arg(ProgramVersion()));
        // The comparison above uses ProgramVersion on its expected side, so it would still pass
        // with an empty version; this check rules that out.
        QVERIFY(!ProgramVersion().isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
