// The devices with text controls as their media, as the devices window
// attaches them: what a person sees in the tabs while a program reads cards
// and prints lines.
#include "bridge/TextLineList.h"
#include "devices/MIXDevice.h"
#include "model/Globals.h"
#include "model/MIXExceptions.h"
#include "model/MIXMemory.h"
#include "model/MIXWord.h"
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The characters of count words from address on.
std::string TextAt(TMIXMemory& memory, int address, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        for (int byte = 1; byte <= 5; ++byte)
            text += MIXCodeChar(memory.Cell(address + i).Peek().GetField(byte, byte));
    return text;
}

// Fills the printer's 24-word block from address on with text and blanks.
void PutText(TMIXMemory& memory, int address, std::string text)
{
    text.resize(120, ' ');
    for (size_t i = 0; i < text.size(); i += 5) {
        int value = 0;
        for (size_t k = 0; k < 5; ++k)
            value = value * 64 + MIXCharCode(i + k < text.size() ? text[i + k] : ' ');
        TMIXWord word;
        word.SetField(0, 5, value);
        memory.Cell(address + static_cast<int>(i / 5)).Store(word);
    }
}

void WaitUntilReady(TMIXDevice& device)
{
    while (device.BusyCount() > 0)
        device.Tick();
}

} // namespace

class TestDeviceMedia : public QObject {
    Q_OBJECT

private slots:
    void theCardReaderReadsTheTabFromTheTop()
    {
        TMIXMemory memory;
        QPlainTextEdit tab;
        tab.setPlainText("FIRST CARD\nSECOND CARD\nTHIRD CARD\n");
        TTextLineList medium(&tab);
        TMIXDevice reader(memory, 16);
        reader.SetData(&medium);

        reader.Input(100);
        QCOMPARE(TextAt(memory, 100, 3), std::string("FIRST CARD     "));
        WaitUntilReady(reader);
        reader.Input(200);
        QCOMPARE(TextAt(memory, 200, 3), std::string("SECOND CARD    "));
        TTextLineList::FlushAll();
        QCOMPARE(tab.toPlainText(), QString("THIRD CARD\n"));

        // Reset Devices puts the cards read back in front, with no empty line
        // below the last.
        reader.ResetData();
        TTextLineList::FlushAll();
        QCOMPARE(tab.toPlainText(), QString("FIRST CARD\nSECOND CARD\nTHIRD CARD"));
    }

    void aCardWithAForeignCharacterIsRefusedAndComesBackAsTyped()
    {
        TMIXMemory memory;
        QPlainTextEdit tab;
        const QString typed = QString::fromUtf8("PRICE 5\u20ac\nNEXT");
        tab.setPlainText(typed);
        TTextLineList medium(&tab);
        TMIXDevice reader(memory, 16);
        reader.SetData(&medium);
        try {
            reader.Input(100);
            QFAIL("the card was accepted");
        } catch (const EMIXRTError& e) {
            QVERIFY2(QByteArray(e.what()).endsWith(" is not in the MIX character set"), e.what());
            QVERIFY(e.what()[0] != '?');
        }
        reader.ResetData();
        TTextLineList::FlushAll();
        QCOMPARE(tab.toPlainText(), typed);
    }

    void thePrinterAddsFullLinesAtTheBottom()
    {
        TMIXMemory memory;
        QPlainTextEdit tab;
        TTextLineList medium(&tab);
        TMIXDevice printer(memory, 18);
        printer.SetData(&medium);
        PutText(memory, 0, "HELLO, WORLD \xA2\xAC");
        printer.Output(0);
        WaitUntilReady(printer);
        PutText(memory, 0, "BYE");
        printer.Output(0);
        QCOMPARE(medium.Count(), 2);
        TTextLineList::FlushAll();
        const QStringList lines = tab.toPlainText().split('\n');
        QCOMPARE(lines.size(), 3); // two lines, each with its break
        QCOMPARE(lines[0].size(), 120);
        QCOMPARE(lines[1].size(), 120);
        QCOMPARE(lines[0].trimmed(), QString::fromUtf8("HELLO, WORLD \u00a2\u00ac"));
        QCOMPARE(lines[1].trimmed(), QString("BYE"));

        printer.ResetData();
        QCOMPARE(tab.toPlainText(), QString());
    }
};

QTEST_MAIN(TestDeviceMedia)
#include "tst_devicemedia.moc"
