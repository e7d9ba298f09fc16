// The administrator runs the plans catalogue of the local platform server from its pages.

#include "client_session.h"
#include "shown_screen.h"

#include "features/admin/presentation/admin_plan_form_screen.h"
#include "features/admin/presentation/admin_plans_screen.h"
#include "features/admin/presentation/widgets/admin_plan_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QImage>
#include <QJsonObject>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Cards and stored plans are both found by this name, so it must differ from the names of the demo
// plans: the tests expect exactly one match.
const QString kEliteName = QStringLiteral("Formule Élite");

// Reads the server's store directly, so the checks see what was really kept and not what the
// client believes. Several matches are all returned, which lets a test notice a duplicate.
QList<QJsonObject> serverPlansNamed(ClientSession &session, const QString &name)
{
    QList<QJsonObject> plans;
    for (const QJsonObject &plan : session.server().store().all(QStringLiteral("plans")))
        if (plan.value(QStringLiteral("nom")).toString() == name)
            plans.append(plan);
    return plans;
}

// Hidden cards are skipped, since a covered page can still hold some. Callers look the card up
// again after each change instead of trusting an earlier pointer.
AdminPlanCard *planCardNamed(QWidget *root, const QString &name)
{
    for (AdminPlanCard *card : root->findChildren<AdminPlanCard *>())
        if (card->isVisible() && card->plan().nom == name)
            return card;
    return nullptr;
}

} // namespace

// The picture folder belongs to the test object, so the files written by picker() stay available
// while a form reads them. The sessions are separate, one for each test.
class TestAdminPlansCatalogue : public QObject
{
    Q_OBJECT

private:
    test::TemporaryFolder m_files;

    // Writes a real picture file and returns a picker that answers with its path at once, whatever
    // widget or source it is given. The path is captured by value, so the function stays usable
    // after this method returns. A second call overwrites the same file.
    ui::ImagePicker picker()
    {
        QImage picture(1200, 600, QImage::Format_RGB32);
        picture.fill(QColor(0x2E, 0x90, 0xFA));
        const QString source = m_files.filePath(QStringLiteral("elite.png"));
        picture.save(source);
        return [source](QWidget *, ui::ImageSource) { return std::optional(source); };
    }

    // The catalogue shown to the signed-in administrator, with its demo plans.
    static AdminPlansScreen *openCatalogue(ClientSession &session, QWidget &root)
    {
        Navigation(session.container()).go(QStringLiteral("/admin/plans"));
        AdminPlansScreen *screen = nullptr;
        // qWaitFor is used because the QTRY macros leave the function with a plain return, which
        // does not compile where a value is expected. The pointer may be set even when the wait
        // runs out, with a screen that lacks its six plans, so the result of the wait decides what
        // is returned.
        const bool shownInTime = QTest::qWaitFor(
            [&] { return (screen = shown<AdminPlansScreen>(&root)) && screen->list()->records().size() == 6; },
            networkTimeout);
        return shownInTime ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Created with a picture and a price typed with a blank, found, deactivated, repriced and
    // deleted once confirmed.
    void administratorRunsAPlanThroughItsLife()
    {
        ClientSession session;
        QVERIFY(session.signIn(adminEmail, adminPassword));
        QWidget &root = session.showRoot();
        AdminPlansScreen *catalogue = openCatalogue(session, root);
        QVERIFY(catalogue);

        QTest::mouseClick(catalogue->createButton(), Qt::LeftButton);
        AdminPlanFormScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<AdminPlanFormScreen>(&root)) != nullptr, networkTimeout);
        // The picker has to be replaced before pickPicture() runs, since that call is what uses
        // it.
        form->setPicturePicker(picker());
        form->pickPicture();
        QTRY_VERIFY(form->pickedPicture());
        form->nameField()->setText(kEliteName);
        form->priceField()->setText(QStringLiteral("25 000"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // The return to the catalogue marks the end of the save, so the store is read only after
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/admin/plans"), networkTimeout);
        QCOMPARE(test::snackText(&root), QStringLiteral("Plan créé."));
        QCOMPARE(serverPlansNamed(session, kEliteName).size(), 1);
        const QJsonObject created = serverPlansNamed(session, kEliteName).first();
        const qint64 id = created.value(QStringLiteral("id")).toInteger();
        QCOMPARE(created.value(QStringLiteral("prix")).toDouble(), 25000.0);
        // The stored path carries the plan's id, for example "plans/plan_7_" for id 7, so it also
        // shows that the picture was filed under the plan just created.
        QVERIFY(created.value(QStringLiteral("image")).toString().startsWith(QStringLiteral("plans/plan_%1_").arg(id)));

        AdminPlanCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = planCardNamed(&root, kEliteName)) != nullptr, networkTimeout);
        QCOMPARE(card->statusBadge()->label(), QStringLiteral("Actif"));
        QTest::mouseClick(card->toggleButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(serverPlansNamed(session, kEliteName).first().value(QStringLiteral("statut")).toInt(),
                                  0, networkTimeout);
        // The store changes before the catalogue has to show it, so the server is awaited first
        // and then a card with the new label, looked up afresh.
        QTRY_VERIFY_WITH_TIMEOUT((card = planCardNamed(&root, kEliteName)) &&
                                     card->statusBadge()->label() == QStringLiteral("Inactif"),
                                 networkTimeout);

        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<AdminPlanFormScreen>(&root)) != nullptr, networkTimeout);
        // The form gives the price back as plain digits, without the blank that was typed.
        QCOMPARE(form->priceField()->text(), QStringLiteral("25000"));
        // A blank between thousands and a decimal comma: this has to be read as 30000.5. That
        // value is exact in binary, so it can be compared directly below.
        form->priceField()->setText(QStringLiteral("30 000,5"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/admin/plans"), networkTimeout);
        QCOMPARE(test::snackText(&root), QStringLiteral("Plan mis à jour."));
        const QJsonObject edited = serverPlansNamed(session, kEliteName).first();
        QCOMPARE(edited.value(QStringLiteral("prix")).toDouble(), 30000.5);
        // Saving a new price must not reactivate the plan that was switched off earlier.
        QCOMPARE(edited.value(QStringLiteral("statut")).toInt(), 0);
        // Waiting for the new price makes sure that the card about to be used belongs to the
        // reloaded list.
        QTRY_VERIFY_WITH_TIMEOUT((card = planCardNamed(&root, kEliteName)) && card->plan().prix == 30000.5,
                                 networkTimeout);

        QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(test::shownDialog<ui::ModalDialog>());
        QTest::mouseClick(test::buttonReading(*test::shownDialog<ui::ModalDialog>(), QStringLiteral("Supprimer")),
                          Qt::LeftButton);
        // The plan must vanish from the store first and then from the page; either check alone
        // would miss a deletion done on one side only.
        QTRY_VERIFY_WITH_TIMEOUT(serverPlansNamed(session, kEliteName).isEmpty(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!planCardNamed(&root, kEliteName), networkTimeout);
        // Back to the six demo plans, read through the screen pointer taken at the start, which
        // stays valid because the form was opened over the catalogue.
        QCOMPARE(catalogue->list()->records().size(), 6);
    }

    // The picture refused once the plan exists: saving again sends it for that plan, and the
    // server holds one plan.
    void failedPictureThenRetryLeavesOnePlan()
    {
        ClientSession session;
        QVERIFY(session.signIn(adminEmail, adminPassword));
        QWidget &root = session.showRoot();
        QVERIFY(openCatalogue(session, root));
        // The next plan is expected to get the highest id plus one: with ids up to 6, the upload
        // path becomes "/plans/7/image". The path has to be known before the plan exists, and the
        // id is checked once it does.
        qint64 lastId = 0;
        for (const QJsonObject &plan : session.server().store().all(QStringLiteral("plans")))
            lastId = qMax(lastId, plan.value(QStringLiteral("id")).toInteger());
        const QString upload = QStringLiteral("/plans/%1/image").arg(lastId + 1);
        // Only the upload for that one plan is made to fail, so the creation before it still
        // succeeds.
        session.server().forceStatus(upload, 500);

        Navigation(session.container()).open(QStringLiteral("/admin/plans/new"));
        AdminPlanFormScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<AdminPlanFormScreen>(&root)) != nullptr, networkTimeout);
        form->setPicturePicker(picker());
        form->pickPicture();
        QTRY_VERIFY(form->pickedPicture());
        form->nameField()->setText(kEliteName);
        form->priceField()->setText(QStringLiteral("12500"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // An edited plan on an idle form means that the plan was created and the upload has
        // finished failing. Checking only for the plan could pass while the picture is still being
        // sent.
        QTRY_VERIFY_WITH_TIMEOUT(form->editedPlan() && !form->isBusy(), networkTimeout);
        QCOMPARE(form->editedPlan()->id, lastId + 1);
        // The failed upload leaves the form open, which is what makes a second submit possible.
        QCOMPARE(session.location(), QStringLiteral("/admin/plans/new"));

        // Lifted before the second submit, otherwise the upload would be refused again.
        session.server().forceStatus(upload, 0);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/admin/plans"), networkTimeout);
        // The message is still the one for a creation, although the second submit updated a plan
        // that already existed.
        QCOMPARE(test::snackText(&root), QStringLiteral("Plan créé."));
        const QList<QJsonObject> plans = serverPlansNamed(session, kEliteName);
        QCOMPARE(plans.size(), 1);
        QVERIFY(!plans.first().value(QStringLiteral("image")).toString().isEmpty());
        const QStringList log = session.server().requestLog();
        // count() matches whole entries, so picture uploads under "/plans/" are not counted here.
        // One creation and an update of the same id prove that the retry reused the plan.
        QCOMPARE(log.count(QStringLiteral("POST /plans")), 1);
        QVERIFY(log.contains(QStringLiteral("PUT /plans/%1").arg(lastId + 1)));
    }
};

KELZA_TEST_MAIN(TestAdminPlansCatalogue)
#include "tst_admin_plans_catalogue.moc"
