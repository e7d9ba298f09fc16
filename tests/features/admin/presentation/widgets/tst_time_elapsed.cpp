#include "features/admin/presentation/widgets/time_elapsed.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_clock.h"

#include <QTest>

#include <optional>

using namespace kelza;

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

enum class Form { Zoned, LocalBlank, LocalT };

// The server's text of the instant `secondsAgo` before `now`.
QString serverText(const QDateTime &now, qint64 secondsAgo, Form form)
{
    const QDateTime when = now.addSecs(-secondsAgo);
    switch (form) {
    case Form::Zoned:
        return when.toOffsetFromUtc(2 * kHour).toString(Qt::ISODate);
    case Form::LocalBlank:
        return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Form::LocalT:
        return when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return {};
}

} // namespace

class TestTimeElapsed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBoundary_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        const QList<std::pair<const char *, std::pair<qint64, QString>>> rows{
            {"two minutes ahead", {-2 * kMinute, QStringLiteral("À l'instant")}},
            {"now", {0, QStringLiteral("À l'instant")}},
            {"59 s", {59, QStringLiteral("À l'instant")}},
            {"1 min", {kMinute, QStringLiteral("Il y a 1 min")}},
            {"59 min 59 s", {kHour - 1, QStringLiteral("Il y a 59 min")}},
            {"1 h", {kHour, QStringLiteral("Il y a 1 h")}},
            {"1 h 10", {kHour + 10 * kMinute, QStringLiteral("Il y a 1 h")}},
            {"23 h 59", {kDay - kMinute, QStringLiteral("Il y a 23 h")}},
            {"1 day", {kDay, QStringLiteral("Il y a 1 j")}},
            {"29 days", {29 * kDay, QStringLiteral("Il y a 29 j")}},
            {"30 days", {30 * kDay, QStringLiteral("Il y a 1 mois")}},
            {"45 days", {45 * kDay, QStringLiteral("Il y a 1 mois")}},
            {"364 days", {364 * kDay, QStringLiteral("Il y a 12 mois")}},
            {"365 days", {365 * kDay, QStringLiteral("Il y a 1 an")}},
            {"400 days", {400 * kDay, QStringLiteral("Il y a 1 an")}},
            {"730 days", {730 * kDay, QStringLiteral("Il y a 2 ans")}},
            {"800 days", {800 * kDay, QStringLiteral("Il y a 2 ans")}},
        };
        for (const auto &[name, row] : rows)
            QTest::newRow(name) << row.first << row.second;
    }

    // The same instant written with its offset, in local time with a blank or with "T".
    void everyBoundary()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const test::VirtualClock clock;
        for (const Form form : {Form::Zoned, Form::LocalBlank, Form::LocalT}) {
            const QString text = serverText(clock.now(), secondsAgo, form);
            QCOMPARE(timeElapsed(text, clock), expected);
        }
    }

    void unreadable_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("junk") << std::optional<QString>(QStringLiteral("hier soir"));
        QTest::newRow("no time of day") << std::optional<QString>(QStringLiteral("2026-13-45 10:00:00"));
        // Only the first blank becomes "T": a second one leaves the text unreadable.
        QTest::newRow("two blanks") << std::optional<QString>(QStringLiteral("2026-01-15 09:00 :00"));
    }

    void unreadable()
    {
        QFETCH(std::optional<QString>, text);
        QCOMPARE(timeElapsed(text, test::VirtualClock()), QStringLiteral("—"));
    }
};

KELZA_TEST_MAIN(TestTimeElapsed)
#include "tst_time_elapsed.moc"
