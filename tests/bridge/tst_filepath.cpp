// File names between the GUI's text and the system's bytes: UTF-8 as it is,
// any other byte kept, so that every name the system holds can be opened.
#include "bridge/FilePath.h"
#include <QTest>

class TestFilePath : public QObject {
    Q_OBJECT

private slots:
    void everyNameGoesBackToItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // null: no UTF-8, shown as something else
        QTest::newRow("ASCII") << QByteArray("/tmp/prog.mix") << QString("/tmp/prog.mix");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80.mix")
                               << QString::fromUtf8("caf\u00e9 \u20ac \U0001F600.mix");
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.mix") << QString();
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << QString();
        QTest::newRow("over-long slash") << QByteArray("a\xc0\xafz") << QString();
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z") << QString();
        QTest::newRow("cut short") << QByteArray("a\xe2\x82") << QString();
        QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << QString();
        QTest::newRow("every high byte") << [] {
            QByteArray all;
            for (int b = 0x80; b <= 0xFF; ++b)
                all += static_cast<char>(b);
            return all;
        }() << QString();
    }
    void everyNameGoesBackToItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString name = FilePathText(bytes.toStdString());
        if (!text.isNull())
            QCOMPARE(name, text);
        else
            QVERIFY(name != QString::fromUtf8(bytes)); // not the lossy decoding
        QCOMPARE(QByteArray::fromStdString(FilePathBytes(name)), bytes);
    }

    // Two different names never become one text.
    void namesStayApart()
    {
        QVERIFY(FilePathText("caf\xe9") != FilePathText("caf\xef\xbf\xbd"));
        QVERIFY(FilePathText("\xe9") != FilePathText("\xe8"));
    }
};

QTEST_GUILESS_MAIN(TestFilePath)
#include "tst_filepath.moc"
