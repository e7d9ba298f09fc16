#include "kit_theme_fixture.h"

#include "platform/ui/async_view.h"
#include "platform/ui/error_state.h"
#include "platform/ui/skeleton_list.h"
#include "support/shown_error.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

using namespace kelza;
using namespace kelza::ui;

namespace {

struct Fixture
{
    AsyncView view;
    QLabel *placeholder = new QLabel(QStringLiteral("…"));
    QLabel *data = new QLabel;
    QLabel *empty = new QLabel(QStringLiteral("Aucune équipe"));
    QString lastError;
    int renders = 0;

    Fixture()
    {
        view.setPlaceholder(placeholder);
        view.setDataView(data);
        view.setEmptyView(empty);
        view.setErrorFactory([this](std::exception_ptr error) {
            lastError = AsyncValue<int>::error(error).errorMessage();
            return new QLabel(lastError);
        });
    }

    void show(const AsyncValue<QStringList> &value)
    {
        view.showValue(
            value,
            [this](const QStringList &names) {
                ++renders;
                data->setText(names.join(QLatin1Char(',')));
            },
            [](const QStringList &names) { return names.isEmpty(); });
    }
};

} // namespace

class TestAsyncView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void showsTheFaceOfTheValue()
    {
        Fixture f;
        f.view.show();
        f.show(AsyncValue<QStringList>::loading());
        QCOMPARE(f.view.face(), AsyncView::Face::Loading);
        QCOMPARE(f.view.currentView(), f.placeholder);

        f.show(AsyncValue<QStringList>::data({QStringLiteral("FC Lions"), QStringLiteral("AS Aigles")}));
        QCOMPARE(f.view.face(), AsyncView::Face::Data);
        QCOMPARE(f.view.currentView(), f.data);
        QCOMPARE(f.data->text(), QStringLiteral("FC Lions,AS Aigles"));
        QVERIFY(!f.placeholder->isVisible());

        f.show(AsyncValue<QStringList>::error(
            std::make_exception_ptr(test::ShownError{QStringLiteral("Réseau indisponible")})));
        QCOMPARE(f.view.face(), AsyncView::Face::Error);
        QCOMPARE(qobject_cast<QLabel *>(f.view.currentView())->text(), QStringLiteral("Réseau indisponible"));
        QVERIFY(!f.data->isVisible());

        f.show(AsyncValue<QStringList>::data({}));
        QCOMPARE(f.view.face(), AsyncView::Face::Empty);
        QCOMPARE(f.view.currentView(), f.empty);
    }

    // A reload keeps showing the previous data rather than the placeholders.
    void reloadKeepsTheData()
    {
        Fixture f;
        const auto loaded = AsyncValue<QStringList>::data({QStringLiteral("FC Lions")});
        f.show(loaded);
        f.show(loaded.asReloading());
        QCOMPARE(f.view.face(), AsyncView::Face::Data);
        QCOMPARE(f.view.currentView(), f.data);
    }

    // The kit's skeleton while loading; its error panel, whose "Réessayer" retries.
    void standardStates()
    {
        AsyncView view;
        int retries = 0;
        view.setStandardStates(3, 120, [&retries] { ++retries; });
        view.show();
        view.showLoading();
        QVERIFY(qobject_cast<SkeletonList *>(view.currentView()));
        view.showError(std::make_exception_ptr(test::ShownError{QStringLiteral("Réseau indisponible")}));
        QVERIFY(qobject_cast<ErrorState *>(view.currentView()));
        QStringList texts;
        for (const QLabel *label : view.currentView()->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("Réseau indisponible")), qPrintable(texts.join(u'|')));
        QPushButton *retry = nullptr;
        for (QPushButton *button : view.currentView()->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Réessayer"))
                retry = button;
        QVERIFY(retry);
        retry->click();
        QCOMPARE(retries, 1);
    }

    void newErrorReplacesTheErrorView()
    {
        Fixture f;
        f.show(AsyncValue<QStringList>::error(std::make_exception_ptr(test::ShownError{QStringLiteral("Premier")})));
        QPointer<QWidget> first = f.view.currentView();
        f.show(AsyncValue<QStringList>::error(std::make_exception_ptr(test::ShownError{QStringLiteral("Second")})));
        QCOMPARE(qobject_cast<QLabel *>(f.view.currentView())->text(), QStringLiteral("Second"));
        QTRY_VERIFY(!first);
    }
};

QTEST_MAIN(TestAsyncView)
#include "tst_async_view.moc"
