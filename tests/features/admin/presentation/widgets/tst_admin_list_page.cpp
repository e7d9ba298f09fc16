#include "core/network/failure.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "platform/json/json_type_error.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/error_state.h"
#include "platform/ui/failed_reload_notice.h"
#include "platform/ui/label.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

using Page = PagedResult<AdminUserRow>;
using Value = AsyncValue<Page>;

Page usersPage(int rows, qint64 total = 40)
{
    Page page;
    for (int i = 1; i <= rows; ++i) {
        AdminUserRow user;
        user.id = i;
        user.nom = QStringLiteral("Nom %1").arg(i);
        page.data.append(user);
    }
    page.currentPage = 2;
    page.lastPage = 3;
    page.total = total;
    page.perPage = 15;
    return page;
}

std::exception_ptr offline()
{
    return std::make_exception_ptr(Failure::noConnection());
}

// The states a list provider goes through.
enum class Step {
    FirstLoad,
    FirstLoadFailed,
    RetryAfterFailure,
    Loaded,
    LoadedEmpty,
    Reloading,
    ReloadFailed,
    ReloadingAfterFailedReload,
};

Value valueAt(Step step)
{
    const Value loaded = Value::data(usersPage(3));
    const Value failedReload = Value::error(offline()).settledAfter(loaded.asReloading());
    switch (step) {
    case Step::FirstLoad:
        return Value::loading();
    case Step::FirstLoadFailed:
        return Value::error(offline());
    case Step::RetryAfterFailure:
        return Value::error(offline()).asReloading();
    case Step::Loaded:
        return loaded;
    case Step::LoadedEmpty:
        return Value::data(usersPage(0, 0));
    case Step::Reloading:
        return loaded.asReloading();
    case Step::ReloadFailed:
        return failedReload;
    case Step::ReloadingAfterFailedReload:
        return failedReload.asReloading();
    }
    return {};
}

AdminListPage<AdminUserRow> *newList(QWidget *window)
{
    auto *list = new AdminListPage<AdminUserRow>(window);
    list->setHeading(QStringLiteral("Utilisateurs"), QStringLiteral("Tous les comptes."));
    list->setEmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur"));
    list->showTable(
        {{.label = QStringLiteral("Nom"),
          .cell = {.kind = ui::CellKind::Text, .text = [](const AdminUserRow &u) { return u.nom.value_or(QString()); }},
          .sortKey = QStringLiteral("nom")}});
    list->showCards([](const AdminUserRow &u) { return new QLabel(u.nom.value_or(QString())); }, ui::singleColumn());
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestAdminListPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void precedence_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<AdminListState>("state");
        QTest::addColumn<ui::ListTemplate::Face>("face");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("notice");
        using F = ui::ListTemplate::Face;
        QTest::newRow("first load") << Step::FirstLoad << AdminListState::loading << F::Loading << false << false;
        QTest::newRow("first load failed")
            << Step::FirstLoadFailed << AdminListState::failed << F::Error << false << false;
        QTest::newRow("retry after a failure")
            << Step::RetryAfterFailure << AdminListState::loading << F::Loading << false << false;
        QTest::newRow("loaded") << Step::Loaded << AdminListState::page << F::Data << false << false;
        QTest::newRow("no rows") << Step::LoadedEmpty << AdminListState::empty << F::Empty << false << false;
        QTest::newRow("reloading") << Step::Reloading << AdminListState::page << F::Data << true << false;
        QTest::newRow("reload failed") << Step::ReloadFailed << AdminListState::page << F::Data << false << true;
        QTest::newRow("reloading after a failed reload")
            << Step::ReloadingAfterFailedReload << AdminListState::page << F::Data << true << true;
    }

    // Each state shows its face in both layouts; a carried page keeps its rows and its bar, and
    // a page kept by a failure says it is not the answer.
    void precedence()
    {
        QFETCH(Step, step);
        QFETCH(AdminListState, state);
        QFETCH(ui::ListTemplate::Face, face);
        QFETCH(bool, progress);
        QFETCH(bool, notice);
        for (const int width : {999, 1000}) {
            QWidget window;
            window.resize(width, 700);
            auto *list = newList(&window);
            list->setGeometry(0, 0, 900, 700);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The failure comes before the reload that follows it.
            if (step == Step::ReloadingAfterFailedReload)
                list->setValue(valueAt(Step::ReloadFailed));
            list->setValue(valueAt(step));
            QCOMPARE(list->state(), state);
            QCOMPARE(list->face(), face);
            QCOMPARE(list->isRefreshing(), progress);
            QCOMPARE(list->isWide(), width >= 1000);
            QCOMPARE(list->showsFailedReload(), notice);
            QCOMPARE(list->failedReloadNotice()->isVisibleTo(&window), notice);
            if (face == ui::ListTemplate::Face::Data) {
                QCOMPARE(list->records().size(), 3);
                QCOMPARE(list->pageBar()->rangeText(), QStringLiteral("16–30 sur 40"));
                QVERIFY(list->pageBar()->isVisibleTo(&window));
            }
            if (face == ui::ListTemplate::Face::Empty)
                QVERIFY(!list->pageBar()->isVisibleTo(&window));
        }
    }

    void failureShown_data()
    {
        QTest::addColumn<bool>("noNetwork");
        QTest::addColumn<QString>("message");
        QTest::newRow("offline") << true << Failure::noConnection().message();
        QTest::newRow("malformed answer") << false << QStringLiteral("Une erreur est survenue.");
    }

    // The panel says what failed (never a reader's key path); "Réessayer" calls the retry once.
    void failureShown()
    {
        QFETCH(bool, noNetwork);
        QFETCH(QString, message);
        QWidget window;
        auto *list = newList(&window);
        int retries = 0;
        list->onRetry([&retries] { ++retries; });
        list->setValue(
            noNetwork ? Value::error(offline())
                      : Value::error(std::make_exception_ptr(json::JsonTypeError("data[0].nom: expected a string"))));
        window.show();
        auto *panel = list->findChild<ui::ErrorState *>();
        QVERIFY(panel);
        QStringList texts;
        for (QLabel *label : panel->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(message), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.join(u'|').contains(QStringLiteral("data[0]")));
        ui::Button *retry = nullptr;
        for (ui::Button *button : panel->findChildren<ui::Button *>())
            if (button->text() == QStringLiteral("Réessayer"))
                retry = button;
        QVERIFY(retry);
        retry->click();
        QCOMPARE(retries, 1);
    }

    void panelBox_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("boxed");
        QTest::newRow("empty, narrow") << false << 999 << true;
        QTest::newRow("empty, wide") << false << 1000 << false;
        QTest::newRow("failed, narrow") << true << 999 << true;
        QTest::newRow("failed, wide") << true << 1000 << false;
    }

    // Below the wide layout the error and empty panels sit in a box 320 high; on a wide window
    // they take the height left. Crossing the breakpoint changes the box of the panel shown.
    void panelBox()
    {
        QFETCH(bool, failed);
        QFETCH(int, width);
        QFETCH(bool, boxed);
        QWidget window;
        window.resize(width, 900);
        auto *list = newList(&window);
        list->setGeometry(0, 0, 900, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->setValue(failed ? Value::error(offline()) : valueAt(Step::LoadedEmpty));
        QWidget *panel = list->faceWidget();
        QVERIFY(panel);
        QCOMPARE(panel->maximumHeight() == 320 && panel->minimumHeight() == 320, boxed);
        window.resize(boxed ? 1300 : 600, 900);
        QTRY_COMPARE(panel->maximumHeight() == 320 && panel->minimumHeight() == 320, !boxed);
    }

    // A page chosen on the bar goes to onPage, the current one included.
    void pagesReported()
    {
        QWidget window;
        auto *list = newList(&window);
        QList<qint64> asked;
        list->onPage([&asked](qint64 page) { asked.append(page); });
        list->setValue(Value::data(usersPage(3)));
        list->pageBar()->nextButton()->click();
        list->pageBar()->previousButton()->click();
        Q_EMIT list->pageBar()->pageChosen(2);
        QCOMPARE(asked, (QList<qint64>{3, 1, 2}));
    }
};

KELZA_TEST_MAIN(TestAdminListPage)
#include "tst_admin_list_page.moc"
