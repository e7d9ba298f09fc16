#include "core/network/failure.h"
#include "platform/providers/async_value.h"
#include "support/test_main.h"

#include <QObject>
#include <QTest>

#include <stdexcept>

using namespace kelza;

namespace {

struct CustomError
{
    QString text;
};

[[maybe_unused]] const bool customDescribed =
    registerErrorMessage<CustomError>([](const CustomError &error) { return error.text; });

} // namespace

Q_DECLARE_METATYPE(std::exception_ptr)

class TestAsyncValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorMessageOfEachKindOfError_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("failure") << std::make_exception_ptr(Failure(QStringLiteral("Équipe introuvable."), 404))
                                 << QStringLiteral("Équipe introuvable.");
        QTest::newRow("registered type") << std::make_exception_ptr(CustomError{QStringLiteral("Hors ligne")})
                                         << QStringLiteral("Hors ligne");
        // A library's or a programmer's text is never shown.
        QTest::newRow("std::exception") << std::make_exception_ptr(std::runtime_error("JsonTypeError: id"))
                                        << QStringLiteral("Une erreur est survenue.");
        QTest::newRow("anything else") << std::make_exception_ptr(42) << QStringLiteral("Une erreur est survenue.");
    }

    void errorMessageOfEachKindOfError()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        const auto value = AsyncValue<int>::error(error);
        QVERIFY(value.hasError() && !value.isLoading() && !value.hasValue());
        QCOMPARE(value.errorMessage(), message);
    }

    void reloadingKeepsOnlyData()
    {
        const auto data = AsyncValue<QString>::data(QStringLiteral("Lions"));
        const auto reloading = data.asReloading();
        QVERIFY(reloading.isLoading() && reloading.isReloading());
        QCOMPARE(reloading.value(), QStringLiteral("Lions"));
        QCOMPARE(&reloading.value(), &data.value());

        const auto failed = AsyncValue<QString>::error(std::make_exception_ptr(std::runtime_error("x")));
        const auto retrying = failed.asReloading();
        QVERIFY(retrying.isLoading() && !retrying.isReloading() && !retrying.hasError());
        QCOMPARE(retrying.valueOrNull(), nullptr);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, retrying.value());
        QVERIFY(retrying.errorMessage().isEmpty());
    }

    void aFailureAfterDataCarriesItApart()
    {
        const auto error = std::make_exception_ptr(Failure(QStringLiteral("Hors ligne")));
        const auto data = AsyncValue<QString>::data(QStringLiteral("Lions"));
        const auto failed = AsyncValue<QString>::error(error).settledAfter(data.asReloading());
        QVERIFY(failed.hasError() && !failed.hasValue() && !failed.isLoading());
        QCOMPARE(failed.valueOrNull(), nullptr);
        QCOMPARE(failed.previousValue(), &data.value());
        QCOMPARE(failed.errorMessage(), QStringLiteral("Hors ligne"));

        // Reloading again keeps it apart, without data of its own.
        const auto retrying = failed.asReloading();
        QVERIFY(retrying.isLoading() && !retrying.isReloading() && !retrying.hasValue());
        QCOMPARE(retrying.previousValue(), &data.value());

        // Data settles as it is; a failure without earlier data carries none.
        const auto next = AsyncValue<QString>::data(QStringLiteral("Aigles")).settledAfter(retrying);
        QCOMPARE(next.value(), QStringLiteral("Aigles"));
        QCOMPARE(next.previousValue(), nullptr);
        QCOMPARE(AsyncValue<QString>::error(error).settledAfter(AsyncValue<QString>::loading()).previousValue(),
                 nullptr);
    }

    // A state mapped to another type is the same state: loading, reloading, failed, and the
    // data it holds or carries through a failure, converted.
    void mapKeepsTheState()
    {
        const auto error = std::make_exception_ptr(Failure(QStringLiteral("Hors ligne")));
        const auto length = [](const QString &text) { return int(text.size()); };
        const auto data = AsyncValue<QString>::data(QStringLiteral("Lions"));
        const auto failed = AsyncValue<QString>::error(error).settledAfter(data.asReloading());

        QCOMPARE(data.map(length).value(), 5);
        QVERIFY(!data.map(length).isLoading());
        QVERIFY(data.asReloading().map(length).isReloading());
        QCOMPARE(data.asReloading().map(length).value(), 5);
        QVERIFY(AsyncValue<QString>::loading().map(length).isLoading());
        QCOMPARE(AsyncValue<QString>::loading().map(length).valueOrNull(), nullptr);

        const auto mappedFailure = failed.map(length);
        QVERIFY(mappedFailure.hasError() && !mappedFailure.hasValue() && !mappedFailure.isLoading());
        QCOMPARE(mappedFailure.errorMessage(), QStringLiteral("Hors ligne"));
        QCOMPARE(*mappedFailure.previousValue(), 5);
        const auto mappedRetry = failed.asReloading().map(length);
        QVERIFY(mappedRetry.isLoading() && !mappedRetry.hasValue() && !mappedRetry.hasError());
        QCOMPARE(*mappedRetry.previousValue(), 5);
        QCOMPARE(AsyncValue<QString>::error(error).map(length).previousValue(), nullptr);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAsyncValue)
#include "tst_async_value.moc"
