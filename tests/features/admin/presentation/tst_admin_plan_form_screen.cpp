/*
 * Runs the form that creates or edits a subscription plan against a scripted server, from the
 * first filling to the requests it sends and the way it closes. FormPage starts on the catalogue
 * and opens the form over it, so a finished save is seen as the return to /admin/plans. A save is
 * one POST or PUT of the plan, followed by a POST of the picture if one was picked; requestLine()
 * turns the recorded requests into one text that shows this order. Tests script the answers before
 * submit(), and those that need the state during a save read it in a request observer.
 */
#include "plan_records.h"

#include "core/constants/app_theme.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/admin_plan_form_screen.h"
#include "features/admin/presentation/admin_plans_screen.h"
#include "features/admin/presentation/widgets/plan_image_preview.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/toggle_switch.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/multi_line_field.h"
#include "support/people_widgets_fixture.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

// The list is read from the admin path, while plans are created and changed under /api/plans.
// requestLine() depends on the two being different.
const QString kFormPlans = QStringLiteral("/api/admin/plans");
const QString kCreatePlan = QStringLiteral("/api/plans");

QString planFormPath(qint64 id)
{
    return QStringLiteral("/api/plans/%1").arg(id);
}

QString planImagePath(qint64 id)
{
    return planFormPath(id) + QStringLiteral("/image");
}

// The plan as the catalogue would hand it over. Its id 6 and its name match a plan in demoPlans(),
// so the same values are expected whether the form is filled from here or from the list.
Plan handedPlan(double prix, qint64 statut, std::optional<QString> description, std::optional<QString> image = {})
{
    Plan plan;
    plan.id = 6;
    plan.nom = QStringLiteral("Saison 2025");
    plan.prix = prix;
    plan.statut = statut;
    plan.description = std::move(description);
    plan.image = std::move(image);
    return plan;
}

// Joins method and path in the order of arrival, such as "POST /api/plans|POST
// /api/plans/40/image". Reads of the list are left out, since their number depends on who listens
// and when; tests that care about them count them separately. An empty text means nothing was
// saved.
QString requestLine(const QList<RecordedRequest> &requests)
{
    QStringList lines;
    for (const RecordedRequest &request : requests)
        if (request.path != kFormPlans)
            lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    return lines.join(QLatin1Char('|'));
}

// The form over the catalogue, opened on `location`, with `plan` handed along when given.
struct FormPage
{
    ScreenFixture f;

    // The catalogue is started first and the form opened on top, so that closing the form has a
    // page to go back to. The list route must be set before start(). With a plan the form can fill
    // at once; without one an edit location has to get it from the list.
    explicit FormPage(const QString &location = QStringLiteral("/admin/plans/new"), std::optional<Plan> plan = {},
                      int width = 900, const QByteArray &plans = demoPlans())
    {
        f.signIn(administrator);
        f.server.setRoute("GET", kFormPlans, ScriptedResponse::json(200, plans));
        f.start(adminRoutes(), QStringLiteral("/admin/plans"), {}, width);
        if (plan)
            Navigation(f.container).open(location, *plan);
        else
            Navigation(f.container).open(location);
    }

    // Null until the form has been built and again after it has closed, so tests wait for it
    // first, and closedWhileSaving() uses it to see that the page is gone.
    AdminPlanFormScreen *screen() const { return f.page<AdminPlanFormScreen>(); }

    // Replaces all three texts; called without a description it empties that field. It sets the
    // texts directly and does not submit, so no check runs here.
    void type(const QString &name, const QString &price, const QString &description = {}) const
    {
        screen()->nameField()->setText(name);
        screen()->priceField()->setText(price);
        screen()->descriptionField()->setText(description);
    }

    // Clicks the real button, so a disabled button sends nothing.
    void submit() const { QTest::mouseClick(screen()->submitButton(), Qt::LeftButton); }
};

} // namespace

class TestAdminPlanFormScreen : public QObject
{
    Q_OBJECT

private:
    // A member, not a local of picker(), because the image file must still exist when the page
    // opens the path after the picker has returned.
    TemporaryFolder m_files;

    // A picker choosing a wide blue picture.
    ui::ImagePicker picker()
    {
        // Wider than the 1600 pixels the form allows, so that picksAPicture() can see the scaling,
        // and exactly 2 to 1, so that the scaled height is a whole number.
        QImage image(2400, 1200, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = m_files.filePath(QStringLiteral("formule.png"));
        image.save(path);
        // The path is captured by value: the returned function is called after picker() has ended
        // and its locals are gone.
        return [path](QWidget *, ui::ImageSource) { return std::optional(path); };
    }

    // The picker is put in place before the click that calls it. The picture is prepared after the
    // click, so the helper waits both for the result and for the end of the busy state; a submit
    // before that would meet a disabled button. A failed wait returns from this helper and marks
    // the test as failed.
    void pick(AdminPlanFormScreen *screen)
    {
        screen->setPicturePicker(picker());
        QTest::mouseClick(screen->pictureButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->pickedPicture().has_value());
        QTRY_VERIFY(!screen->isBusy());
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The description is 4 lines high, grows with its text to 8, then scrolls.
    void descriptionGrowsToEightLines_data()
    {
        QTest::addColumn<int>("typedLines");
        QTest::addColumn<int>("shownLines");
        // The height is the number of lines held between 4 and 8: 0 gives 4, 6 stays 6, 12 gives
        // 8.
        QTest::newRow("empty") << 0 << 4;
        QTest::newRow("six lines") << 6 << 6;
        QTest::newRow("twelve lines") << 12 << 8;
    }

    void descriptionGrowsToEightLines()
    {
        QFETCH(int, typedLines);
        QFETCH(int, shownLines);
        FormPage page;
        QTRY_VERIFY(page.screen());
        QStringList lines;
        // With 0 lines the loop does not run and the joined text is empty, which is the first row.
        for (int i = 1; i <= typedLines; ++i)
            lines.append(QStringLiteral("Ligne %1").arg(i));
        page.screen()->descriptionField()->setText(lines.join(u'\n'));
        QCOMPARE(page.screen()->descriptionField()->shownLines(), shownLines);
    }

    // The creation page starts empty with the switch on.
    void creationStartsEmpty()
    {
        FormPage page;
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        QCOMPARE(screen->title(), QStringLiteral("Créer un plan d'abonnement"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("CRÉER LE PLAN"));
        QCOMPARE(screen->pictureButton()->text(), QStringLiteral("Téléchargez l'image du plan"));
        // A new plan is active unless the switch is turned off, so an untouched form sends statut
        // 1.
        QVERIFY(screen->activeSwitch()->isChecked());
        QCOMPARE(screen->nameField()->text(), QString());
        // With no name typed the preview takes its initials from the word "Plan"; it follows the
        // name field as soon as that holds a text.
        QCOMPARE(screen->preview()->initials(), initialsOf(QStringLiteral("Plan")));
        screen->nameField()->setText(QStringLiteral("Zénith Club"));
        QCOMPARE(screen->preview()->initials(), initialsOf(QStringLiteral("Zénith Club")));
    }

    // A handed plan fills the form at once: whole prices without decimals, the switch on only
    // at status 1, a missing description empty.
    void fillsFromTheHandedPlan_data()
    {
        // The price is a double in the plan but a text in the field: 5000.0 must read "5000" and
        // 0.0 must read "0", without ".0", while 4999.5 keeps its fraction, written with a point.
        QTest::addColumn<double>("prix");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("active");
        QTest::newRow("whole real, active") << 5000.0 << qint64(1) << "5000" << true;
        QTest::newRow("fraction, inactive") << 4999.5 << qint64(0) << "4999.5" << false;
        // The switch has two positions for more than two codes: 1 is on and everything tested
        // besides it, 0 and 2, is off. updatesAPlan() shows what this means when such a plan is
        // saved.
        QTest::newRow("status 2 is off") << 0.0 << qint64(2) << "0" << false;
    }

    void fillsFromTheHandedPlan()
    {
        QFETCH(double, prix);
        QFETCH(qint64, statut);
        QFETCH(QString, price);
        QFETCH(bool, active);
        FormPage page(QStringLiteral("/admin/plans/6/edit"), handedPlan(prix, statut, std::nullopt));
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        // Checked without waiting: a plan handed along must not depend on the list having been
        // read.
        QVERIFY(screen->isFilled());
        QCOMPARE(screen->title(), QStringLiteral("Modifier le plan d'abonnement"));
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("ENREGISTRER LE PLAN"));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Saison 2025"));
        QCOMPARE(screen->priceField()->text(), price);
        QCOMPARE(screen->descriptionField()->text(), QString());
        QCOMPARE(screen->activeSwitch()->isChecked(), active);
    }

    // With the id alone, a spinner until the list brings the plan; then filled once: a later
    // list does not overwrite what was typed.
    void fillsOnceFromTheList()
    {
        // No plan is handed over, so the values below, 999.5 and the description, can only come
        // from the list.
        FormPage page(QStringLiteral("/admin/plans/6/edit"));
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        QTRY_VERIFY(screen->isFilled());
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Saison 2025"));
        QCOMPARE(screen->priceField()->text(), QStringLiteral("999.5"));
        QCOMPARE(screen->descriptionField()->text(), QStringLiteral("Formule de l'ancienne saison."));
        QVERIFY(!screen->activeSwitch()->isChecked());
        // Once the form is filled the waiting view gives way to it.
        QVERIFY(!screen->waitingView()->isVisible());
        // Stands for the user's typing; a form that filled itself at each new list would put
        // "Saison 2025" back.
        screen->nameField()->setText(QStringLiteral("Saison 2026"));
        // Counted just before invalidate(), so that the next check proves exactly one new read,
        // whatever was read while the page opened.
        const qsizetype loads = page.f.server.requestsTo(kFormPlans).size();
        page.f.container.invalidate(plansListProvider);
        QTRY_COMPARE(page.f.server.requestsTo(kFormPlans).size(), loads + 1);
        // The request has been counted, but its answer may still be on the way; the wait lets the
        // new list reach the form before the name is compared.
        QTest::qWait(10);
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Saison 2026"));
    }

    // An id the list does not hold keeps the spinner; a list that fails shows its error and
    // "Réessayer", which reads it again.
    void waitsForThePlanOfTheId()
    {
        // The list does not hold id 99. The form cannot tell this from a plan yet to come, so it
        // goes on waiting and shows no error.
        FormPage absent(QStringLiteral("/admin/plans/99/edit"));
        QTRY_VERIFY(absent.screen());
        QTRY_VERIFY(absent.f.server.requestsTo(kFormPlans).size() >= 1);
        // The list must have had time to arrive; otherwise the Loading face would prove only that
        // nothing had been read so far.
        QTest::qWait(10);
        QCOMPARE(absent.screen()->waitingView()->face(), ui::AsyncView::Face::Loading);
        QVERIFY(!absent.screen()->isFilled());

        // Started directly on the edit location, with no catalogue beneath. The form's own need
        // for the list makes it read, and the first answer, the 500, goes to the form.
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRouteSequence("GET", kFormPlans,
                                  {ScriptedResponse::json(500, R"({"message": "Panne du serveur."})"),
                                   ScriptedResponse::json(200, demoPlans())});
        f.start(adminRoutes(), QStringLiteral("/admin/plans/6/edit"));
        QTRY_VERIFY(f.page<AdminPlanFormScreen>());
        AdminPlanFormScreen *screen = f.page<AdminPlanFormScreen>();
        QTRY_COMPARE(screen->waitingView()->face(), ui::AsyncView::Face::Error);
        QVERIFY(shownTexts(*screen).contains(QStringLiteral("Panne du serveur.")));
        QTest::mouseClick(buttonReading(*screen, QStringLiteral("Réessayer")), Qt::LeftButton);
        // The second answer of the sequence fills the form as usual, so a failure leaves nothing
        // behind that blocks a later success.
        QTRY_VERIFY(screen->isFilled());
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Saison 2025"));
    }

    // The fields are checked on submit only; nothing is sent while one is refused, and a
    // field's message goes when it changes.
    void refusesWhatIsNotAPlan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("priceError");
        // Taken from the screen's own constants, so a new wording needs no change here; an empty
        // QString in a row means that the field has no message.
        const QString noName = AdminPlanFormScreen::nameRequired;
        const QString noPrice = AdminPlanFormScreen::invalidPrice;
        // Three blanks count as no name, because the text is trimmed before it is checked.
        QTest::newRow("blank name") << "   "
                                    << "5000" << noName << QString();
        QTest::newRow("empty price") << "Club"
                                     << "" << QString() << noPrice;
        QTest::newRow("negative") << "Club"
                                  << "-1" << QString() << noPrice;
        // A point and a comma in one number are refused instead of guessing which one marks the
        // decimals. A single comma is accepted, as updatesAPlan() shows.
        QTest::newRow("mixed separators") << "Club"
                                          << "1.234,5" << QString() << noPrice;
        // 1e400 is written like a number but lies beyond the largest double, about 1.8e308, so it
        // cannot become a finite price.
        QTest::newRow("not finite") << "Club"
                                    << "1e400" << QString() << noPrice;
        // Both messages must appear after one submit: the check does not stop at the first refused
        // field.
        QTest::newRow("both") << ""
                              << "abc" << noName << noPrice;
    }

    void refusesWhatIsNotAPlan()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, nameError);
        QFETCH(QString, priceError);
        FormPage page;
        QTRY_VERIFY(page.screen());
        page.type(name, price);
        // Still empty although the price typed may be wrong: typing alone never brings up a
        // message here.
        QCOMPARE(page.screen()->priceField()->errorText(), QString());
        page.submit();
        QCOMPARE(page.screen()->nameField()->errorText(), nameError);
        QCOMPARE(page.screen()->priceField()->errorText(), priceError);
        // Handles the events already waiting, so that a request sent by mistake could get out
        // before the list of requests is read.
        QTest::qWait(0);
        QCOMPARE(requestLine(page.f.server.requests()), QString());
        // The message goes on any edit, not on a valid value: "abc" with a 5 added is still no
        // price, yet the field is clear until the next submit.
        QTest::keyClicks(page.screen()->priceField()->lineEdit(), QStringLiteral("5"));
        QCOMPARE(page.screen()->priceField()->errorText(), QString());
    }

    // A creation sends the trimmed texts, the price typed with a blank as a number, no empty
    // description, the status of the switch, then the picture; the list is read again, the
    // snack says so and the page closes.
    void createsAPlan_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("requests");
        // Every row begins with this creation; the picture row adds the second request, as the
        // plan's id is known only from the answer to the first.
        const QString post = QStringLiteral("POST /api/plans");
        // The price is written 5000.0 on purpose: boost::json treats a double and an integer as
        // different values, so this also checks that the price is sent as a real number.
        QTest::newRow("description, no picture")
            << "  Pour les clubs.  " << false << true
            << QByteArray(R"({"nom": "Club Or", "prix": 5000.0, "description": "Pour les clubs.", "statut": 1})")
            << post;
        // The blank description is trimmed to nothing and its key is then left out of the body,
        // unlike in an update, where it is sent as an empty text.
        QTest::newRow("empty description, picture, inactive")
            << "   " << true << false << QByteArray(R"({"nom": "Club Or", "prix": 5000.0, "statut": 0})")
            << post + QStringLiteral("|POST /api/plans/40/image");
    }

    void createsAPlan()
    {
        QFETCH(QString, description);
        QFETCH(bool, picture);
        QFETCH(bool, active);
        QFETCH(QByteArray, body);
        QFETCH(QString, requests);
        FormPage page;
        QTRY_VERIFY(page.screen());
        // The id 40 in this answer is what the picture path is built from; with another id the
        // form would post to a path that has no route here.
        page.f.server.setRoute("POST", kCreatePlan, ScriptedResponse::json(201, planRecord(40, "Club Or", "5000", 1)));
        page.f.server.setRoute("POST", planImagePath(40),
                               ScriptedResponse::json(200, planRecord(40, "Club Or", "5000", 1)));
        // "  Club Or " must be sent as "Club Or", and "5 000" as 5000 with the blank between the
        // digits taken out.
        page.type(QStringLiteral("  Club Or "), QStringLiteral("5 000"), description);
        page.screen()->activeSwitch()->setChecked(active);
        if (picture)
            pick(page.screen());
        // Taken after the page has opened, so that the last check sees only reads caused by the
        // save.
        const qsizetype loads = page.f.server.requestsTo(kFormPlans).size();
        page.submit();
        // The form has closed and the catalogue is the current page again. This comes at the end
        // of a successful save, so all its requests have been recorded by now.
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans"));
        QCOMPARE(requestLine(page.f.server.requests()), requests);
        QCOMPARE(page.f.lastBody(kCreatePlan), boost::json::parse(body.constData()));
        // Looked for in the window and not in the form, which has closed; the message has to
        // outlive the page that caused it.
        QCOMPARE(snackText(&page.f.window), QStringLiteral("Plan créé."));
        QTRY_VERIFY(page.f.server.requestsTo(kFormPlans).size() > loads);
    }

    // An update sends every value, an empty description too; a plan of status 2 saved with the
    // switch untouched becomes 0.
    void updatesAPlan()
    {
        // The plan already has a picture and status 2, neither of which the test touches, so the
        // checks below show what a save does with values the user left alone.
        FormPage page(
            QStringLiteral("/admin/plans/6/edit"),
            handedPlan(999.5, 2, QStringLiteral("Formule de l'ancienne saison."), QStringLiteral("plans/p6.png")));
        QTRY_VERIFY(page.screen());
        // The button speaks of a picture picked in this form; the one the plan already has does
        // not change its text.
        QCOMPARE(page.screen()->pictureButton()->text(), QStringLiteral("Téléchargez l'image du plan"));
        page.f.server.setRoute("PUT", planFormPath(6),
                               ScriptedResponse::json(200, planRecord(6, "Saison", "1250.75", 0)));
        page.screen()->descriptionField()->setText(QStringLiteral("  "));
        // Blanks around and between the digits are dropped and the comma is read as the decimal
        // sign: " 1 250,75 " becomes 1250.75.
        page.screen()->priceField()->setText(QStringLiteral(" 1 250,75 "));
        page.submit();
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans"));
        // A single request: with no picture picked, none is sent.
        QCOMPARE(requestLine(page.f.server.requests()), QStringLiteral("PUT /api/plans/6"));
        // The name was not edited and is sent all the same. The blank description goes out as "",
        // which clears the old one, and the switch, off for status 2, is sent as 0.
        QCOMPARE(page.f.lastBody(planFormPath(6)),
                 boost::json::parse(R"({"nom": "Saison 2025", "prix": 1250.75, "description": "", "statut": 0})"));
        QCOMPARE(snackText(&page.f.window), QStringLiteral("Plan mis à jour."));
    }

    // The picture button tells whether a picture was picked; a cancelled pick changes nothing.
    void picksAPicture()
    {
        FormPage page;
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        // An empty optional is how a picker reports that the user cancelled.
        screen->setPicturePicker([](QWidget *, ui::ImageSource) { return std::optional<QString>(); });
        QTest::mouseClick(screen->pictureButton(), Qt::LeftButton);
        QVERIFY(!screen->pickedPicture());
        QCOMPARE(screen->pictureButton()->text(), QStringLiteral("Téléchargez l'image du plan"));
        // After the cancelled pick the same button must still work with another picker.
        pick(screen);
        QCOMPARE(screen->pictureButton()->text(), QStringLiteral("Changer l'image"));
        QVERIFY(screen->preview()->showsPicked());
        // Prepared at most 1600 pixels wide.
        QCOMPARE(screen->pickedPicture()->size(), QSize(1600, 800));
    }

    // While a save runs, the save and picture buttons and the switch are disabled.
    void busyWhileSaving()
    {
        FormPage page;
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        page.f.server.setRoute("POST", kCreatePlan, ScriptedResponse::json(201, planRecord(40, "Club Or", "5000", 1)));
        bool busySeen = false;
        // The request has arrived and its answer has not yet reached the form, so this is the one
        // moment when the save is certain to be running.
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kCreatePlan)
                busySeen = !screen->submitButton()->isEnabled() && !screen->pictureButton()->isEnabled() &&
                    !screen->activeSwitch()->isEnabled();
        });
        page.type(QStringLiteral("Club Or"), QStringLiteral("5000"));
        page.submit();
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans"));
        // Checked after the page has closed; the flag also stays false if the request never came.
        QVERIFY(busySeen);
    }

    // A refusal, the server out of reach or an answer that is no plan: the message, busy
    // cleared, everything typed and picked kept, nothing saved.
    void failuresKeepTheForm_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        // Three ways to fail, with three sources for the text: a refusal shows the message of its
        // body, a lost connection and an unreadable answer each have a fixed text of their own.
        QTest::newRow("refused") << ScriptedResponse::json(
                                        422, R"({"message": "Le prix doit être un nombre positif ou nul."})")
                                 << "Le prix doit être un nombre positif ou nul.";
        QTest::newRow("connection lost") << ScriptedResponse::dropped() << "La requête n'a pas abouti.";
        // The status is 201, yet the id is a text and not a number, so no plan can be read from
        // it. The form must treat this as a failure and not as a creation.
        QTest::newRow("not a plan") << ScriptedResponse::json(201, R"({"id": "quarante"})")
                                    << "Une erreur est survenue.";
    }

    void failuresKeepTheForm()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        FormPage page;
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        page.f.server.setRoute("POST", kCreatePlan, answer);
        page.type(QStringLiteral("Club Or"), QStringLiteral("5000"), QStringLiteral("Pour les clubs."));
        pick(screen);
        page.submit();
        // Allows 20 seconds where QTRY_VERIFY stops after 5. It waits for the end of the busy
        // state, which all three rows share, before anything is compared.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isBusy(), 20000);
        QCOMPARE(snackText(screen), message);
        QVERIFY(screen->submitButton()->isEnabled());
        // The page is still the creation form: only a successful save closes it.
        QCOMPARE(page.f.router->location(), QStringLiteral("/admin/plans/new"));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Club Or"));
        QCOMPARE(screen->descriptionField()->text(), QStringLiteral("Pour les clubs."));
        QVERIFY(screen->pickedPicture());
        // No plan is remembered, so the next save is again a creation.
        // failedPictureThenRetryCreatesOnePlan() shows the other case.
        QVERIFY(!screen->editedPlan());
        // A picture was picked, but it is sent only after the plan has been created; after a
        // failed creation there is no plan to attach it to.
        QVERIFY(page.f.server.requestsTo(planImagePath(40)).isEmpty());
    }

    // The picture refused after the plan was created: the form keeps that plan, the list is
    // read again; saving again updates it and sends the picture, and still says it was created.
    void failedPictureThenRetryCreatesOnePlan()
    {
        FormPage page;
        QTRY_VERIFY(page.screen());
        AdminPlanFormScreen *screen = page.screen();
        page.f.server.setRoute("POST", kCreatePlan, ScriptedResponse::json(201, planRecord(40, "Club Or", "5000", 1)));
        // The picture is refused the first time and accepted the second, while the creation has a
        // single answer, so the two saves differ only in what the form remembers.
        page.f.server.setRouteSequence(
            "POST", planImagePath(40),
            {ScriptedResponse::json(422, R"({"message": "Image trop lourde."})"),
             ScriptedResponse::json(200, planRecord(40, "Club Or", "5000", 1, "null", R"("plans/plan_40.png")"))});
        // Used by the second save only: the form now holds plan 40 and has to update it.
        page.f.server.setRoute("PUT", planFormPath(40),
                               ScriptedResponse::json(200, planRecord(40, "Club Or", "5000", 1)));
        page.type(QStringLiteral("Club Or"), QStringLiteral("5000"));
        pick(screen);
        const qsizetype loads = page.f.server.requestsTo(kFormPlans).size();
        page.submit();
        // The refusal of the picture is shown even though the plan itself was saved, and the form
        // stays open for another try.
        QTRY_COMPARE(snackText(screen), QStringLiteral("Image trop lourde."));
        QTRY_VERIFY(!screen->isBusy());
        // The plan of the first answer is now the one being edited. Without it the second save
        // would post again and leave two plans on the server.
        QCOMPARE(screen->editedPlan()->id, 40);
        // The list is read again although the save did not finish, because the new plan exists on
        // the server by now.
        QTRY_VERIFY(page.f.server.requestsTo(kFormPlans).size() > loads);
        page.submit();
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/admin/plans"));
        // The first two requests are the first save, the last two the second. A second "POST
        // /api/plans" in this text would mean a duplicate plan.
        QCOMPARE(requestLine(page.f.server.requests()),
                 QStringLiteral("POST /api/plans|POST /api/plans/40/image|PUT /api/plans/40|POST /api/plans/40/image"));
        // The last save sent a PUT, but the message follows how the form was opened: it began as a
        // creation and has only now ended.
        QCOMPARE(snackText(&page.f.window), QStringLiteral("Plan créé."));
    }

    // The page closed while its save runs: the answer touches nothing.
    void closedWhileSaving()
    {
        // Before the page: the server's observer reads it until the page's server is gone.
        bool answered = false;
        FormPage page;
        QTRY_VERIFY(page.screen());
        page.f.server.setRoute("POST", kCreatePlan, ScriptedResponse::json(201, planRecord(40, "Club Or", "5000", 1)));
        page.f.server.setAnswerObserver(
            [&](const RecordedRequest &request) { answered |= request.path == kCreatePlan; });
        // The form is closed when the creation reaches the server, so the answer comes back to a
        // page that is gone.
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kCreatePlan)
                Navigation(page.f.container).pop();
        });
        page.type(QStringLiteral("Club Or"), QStringLiteral("5000"));
        page.submit();
        // The answer must have been sent before the checks mean anything; the short wait after it
        // gives a late message or a change of page time to appear.
        QTRY_VERIFY(answered);
        QTRY_VERIFY(!page.screen());
        QTest::qWait(10);
        QCOMPARE(page.f.router->location(), QStringLiteral("/admin/plans"));
        QCOMPARE(snackText(&page.f.window), QString());
    }

    void rendersInBothThemes_data() { addThemeWidthRows(); }

    // Every text readable at every width, in both themes.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        // The plan is handed along, so the fields are filled as soon as the page exists and
        // nothing has to be awaited from the list.
        FormPage page(QStringLiteral("/admin/plans/6/edit"), handedPlan(4999.5, 1, QStringLiteral("Pour les clubs.")),
                      width);
        QTRY_VERIFY(page.screen());
        // Puts the focus on the button, so none of the text fields is the focused one when the
        // texts are measured.
        page.screen()->submitButton()->setFocus();
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("admin-plan-form-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &page.f.window);
        // Kept for the end of the function, so that a failing contrast still leaves its screenshot
        // and the light theme behind.
        const QStringList failures = contrastFailures(measures);
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            // Resized after the measuring, for the screenshot alone; the events are handled once
            // more so that the new size is laid out before the window is rendered.
            page.f.window.resize(width, 1100);
            QCoreApplication::processEvents();
            QVERIFY(render(&page.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
        // The next row or test starts from the light theme even if one of the checks below fails
        // and returns.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        // Guards the next check: with no text measured there would be no failures either.
        QVERIFY(!measures.isEmpty());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

// The include below brings in the moc code for the class above, which is declared in this .cpp and
// not in a header.
KELZA_TEST_MAIN(TestAdminPlanFormScreen)
#include "tst_admin_plan_form_screen.moc"
