#include "kit_theme_fixture.h"

#include "platform/ui/async_view.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/error_state.h"
#include "platform/ui/skeleton_list.h"
#include "support/shown_error.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

using namespace kelza;
using namespace kelza::ui;

namespace {

struct AsyncViewFixture
{
    AsyncView view;
    QLabel *placeholder = new QLabel(QStringLiteral("…"));
    QLabel *data = new QLabel;
    QLabel *empty = new QLabel(QStringLiteral("Aucune équipe"));
    QString lastError;
    int renders = 0;

    AsyncViewFixture()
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
        AsyncViewFixture f;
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
        AsyncViewFixture f;
        const auto loaded = AsyncValue<QStringList>::data({QStringLiteral("FC Lions")});
        f.show(loaded);
        f.show(loaded.asReloading());
        QCOMPARE(f.view.face(), AsyncView::Face::Data);
        QCOMPARE(f.view.currentView(), f.data);
    }

    void newErrorReplacesTheErrorView()
    {
        AsyncViewFixture f;
        f.show(AsyncValue<QStringList>::error(std::make_exception_ptr(test::ShownError{QStringLiteral("Premier")})));
        QPointer<QWidget> first = f.view.currentView();
        f.show(AsyncValue<QStringList>::error(std::make_exception_ptr(test::ShownError{QStringLiteral("Second")})));
        QCOMPARE(qobject_cast<QLabel *>(f.view.currentView())->text(), QStringLiteral("Second"));
        QTRY_VERIFY(!first);
    }

    // The kit's faces: the skeleton while loading, the error panel whose button retries, the
    // empty panel with its texts.
    void standardStatesShowTheKitsPanels()
    {
        AsyncView view;
        int retries = 0;
        view.setStandardStates(3, 40, [&retries] { ++retries; });
        view.setEmptyState(QStringLiteral("timeline"), QStringLiteral("Aucun évènement"),
                           QStringLiteral("Rien pour l'instant."));
        view.show();
        view.showLoading();
        QVERIFY(qobject_cast<SkeletonList *>(view.currentView()));

        view.showError(std::make_exception_ptr(test::ShownError{QStringLiteral("Réseau indisponible")}));
        QVERIFY(qobject_cast<ErrorState *>(view.currentView()));
        QVERIFY(labelTexts(view.currentView()).contains(QStringLiteral("Réseau indisponible")));
        auto *retry = view.currentView()->findChild<QPushButton *>();
        QVERIFY(retry);
        retry->click();
        QCOMPARE(retries, 1);

        view.showEmpty();
        QVERIFY(qobject_cast<EmptyState *>(view.currentView()));
        QVERIFY(labelTexts(view.currentView()).contains(QStringLiteral("Aucun évènement")));
        QVERIFY(labelTexts(view.currentView()).contains(QStringLiteral("Rien pour l'instant.")));
    }

    // A page's own placeholder stands in for the skeleton list; the error panel stays the kit's.
    void standardStatesWithAPlaceholderOfItsOwn()
    {
        AsyncView view;
        int retries = 0;
        auto *shapes = new QWidget;
        view.setStandardStates(shapes, [&retries] { ++retries; });
        view.show();
        view.showLoading();
        QCOMPARE(view.currentView(), shapes);
        view.showError(std::make_exception_ptr(test::ShownError{QStringLiteral("Réseau indisponible")}));
        QVERIFY(qobject_cast<ErrorState *>(view.currentView()));
        view.currentView()->findChild<QPushButton *>()->click();
        QCOMPARE(retries, 1);
    }

    // The empty panel may hold an action, which acts.
    void emptyStateWithAnAction()
    {
        AsyncView view;
        auto *create = new QPushButton(QStringLiteral("Créer"));
        int created = 0;
        connect(create, &QPushButton::clicked, this, [&created] { ++created; });
        QWidget *panel = view.setEmptyState(QStringLiteral("shield"), QStringLiteral("Aucune équipe"), {}, create);
        view.show();
        view.showEmpty();
        QCOMPARE(view.currentView(), panel);
        QVERIFY(qobject_cast<EmptyState *>(panel));
        QVERIFY(panel->isAncestorOf(create));
        QVERIFY(create->isVisible());
        create->click();
        QCOMPARE(created, 1);
    }

private:
    static QStringList labelTexts(QWidget *root)
    {
        QStringList texts;
        for (const QLabel *label : root->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }
};

KELZA_TEST_MAIN(TestAsyncView)
#include "tst_async_view.moc"
