#include "console_lines.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace kelza::devserver;

namespace {

// What the stream holds so far, from its start.
QByteArray streamText(std::FILE *stream)
{
    std::fflush(stream);
    const long end = std::ftell(stream);
    QByteArray text(end, '\0');
    std::rewind(stream);
    const size_t read = std::fread(text.data(), 1, size_t(end), stream);
    text.resize(qsizetype(read));
    std::fseek(stream, 0, SEEK_END);
    return text;
}

struct ClosedFile
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

class TestConsoleLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lines of one turn of the event loop leave together once it is over, in their order;
    // a long run of them leaves without waiting.
    void linesLeaveOnceTheTurnIsOver_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("leftDuringTheTurn");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("the lines of many answers") << 50 << false;
        QTest::newRow("more than a buffer holds") << 5000 << true;
    }

    void linesLeaveOnceTheTurnIsOver()
    {
        QFETCH(int, lines);
        QFETCH(bool, leftDuringTheTurn);
        const std::unique_ptr<std::FILE, ClosedFile> stream(std::tmpfile());
        QVERIFY(stream);
        ConsoleLines console(stream.get());
        QByteArray expected;
        for (int i = 1; i <= lines; ++i) {
            const QString line = QStringLiteral("GET /api/teams?page=%1 -> 200 é").arg(i);
            console.write(line);
            expected += line.toUtf8() + '\n';
        }
        const QByteArray duringTheTurn = streamText(stream.get());
        QCOMPARE(!duringTheTurn.isEmpty(), leftDuringTheTurn);
        QVERIFY(expected.startsWith(duringTheTurn));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(streamText(stream.get()), expected);

        console.write(QStringLiteral("next turn"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(streamText(stream.get()), expected + "next turn\n");
    }

    void waitingLinesLeaveWithTheConsole()
    {
        const std::unique_ptr<std::FILE, ClosedFile> stream(std::tmpfile());
        QVERIFY(stream);
        {
            ConsoleLines console(stream.get());
            console.write(QStringLiteral("Port fermé (hors ligne)."));
        }
        QCOMPARE(streamText(stream.get()), QStringLiteral("Port fermé (hors ligne).\n").toUtf8());
    }
};

KELZA_TEST_GUILESS_MAIN(TestConsoleLines)
#include "tst_console_lines.moc"
