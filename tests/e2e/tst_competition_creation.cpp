#include "client_session.h"
#include "shown_screen.h"

#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/competitions/presentation/widgets/competition_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/record_list.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

QList<QJsonObject> serverCompetitionsNamed(ClientSession &session, const QString &name)
{
    QList<QJsonObject> competitions;
    for (const QJsonObject &competition : session.server().store().all(QStringLiteral("competitions")))
        if (competition.value(QStringLiteral("nom")).toString() == name)
            competitions.append(competition);
    return competitions;
}

CompetitionCard *cardOfInCompetitionCreation(QWidget *screen, qint64 id)
{
    for (CompetitionCard *card : screen->findChildren<CompetitionCard *>())
        if (card->isVisible() && card->property("competitionId").toLongLong() == id)
            return card;
    return nullptr;
}

// Signs the manager in, opens "/competitions", then its creation form from the top bar.
CreateCompetitionScreen *openCreationForm(ClientSession &session)
{
    if (!session.signIn(managerEmail, managerPassword))
        return nullptr;
    QWidget &root = session.showRoot();
    Navigation(session.container()).go(QStringLiteral("/competitions"));
    CompetitionsListScreen *list = nullptr;
    if (!QTest::qWaitFor([&] { return (list = shown<CompetitionsListScreen>(&root)) != nullptr; }, networkTimeout))
        return nullptr;
    if (!QTest::qWaitFor([&] { return list->createButton()->isVisible(); }, networkTimeout))
        return nullptr;
    QTest::mouseClick(list->createButton(), Qt::LeftButton);
    CreateCompetitionScreen *form = nullptr;
    if (!QTest::qWaitFor([&] { return (form = shown<CreateCompetitionScreen>(&root)) != nullptr; }, networkTimeout))
        return nullptr;
    return form;
}

void fillAndSubmit(CreateCompetitionScreen *form, const QString &name)
{
    form->nameField()->setText(name);
    form->seasonField()->setText(QStringLiteral("2026-2027"));
    form->categoryChoice()->setCurrentValue(QStringLiteral("Senior"));
    form->genderChoice()->setCurrentValue(QStringLiteral("Féminin"));
    form->setStartDate(QDate::currentDate().addDays(30));
    form->setStartTime(QTime(15, 30));
    form->termsBox()->setChecked(true);
    QTest::mouseClick(form->form()->submitButton(), Qt::LeftButton);
}

} // namespace

class TestCompetitionCreation : public QObject
{
    Q_OBJECT

private:
    test::TemporaryFolder m_files;

    // A picker choosing `image`, saved under `name`.
    ui::ImagePicker picker(const QImage &image, const QString &name)
    {
        const QString source = m_files.filePath(name);
        image.save(source);
        return [source](QWidget *, ui::ImageSource) { return std::optional(source); };
    }

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A manager creates a competition with a cover, finds it among "Mes compétitions", then
    // edits it.
    void managerCreatesFindsAndEdits()
    {
        const QString name = QStringLiteral("Coupe des Lagunes");
        ClientSession session;
        CreateCompetitionScreen *form = openCreationForm(session);
        QVERIFY(form);
        QCOMPARE(session.location(), QStringLiteral("/competitions/create"));
        QImage photo(2400, 1200, QImage::Format_RGB32);
        photo.fill(QColor(0x0B, 0x25, 0x40));
        QPainter(&photo).fillRect(400, 300, 1200, 600, QColor(0x16, 0xA3, 0x4A));
        form->setCoverPicker(picker(photo, QStringLiteral("photo.jpg")));
        form->pickCover();
        // Decoded, scaled and written again on a worker, which a loaded machine may hold for
        // seconds, as it may the network.
        QTRY_VERIFY_WITH_TIMEOUT(form->pickedCover(), networkTimeout);
        QCOMPARE(form->pickedCover()->size(), QSize(1600, 800));

        fillAndSubmit(form, name);
        QTRY_COMPARE_WITH_TIMEOUT(serverCompetitionsNamed(session, name).size(), 1, networkTimeout);
        const qint64 id = serverCompetitionsNamed(session, name).first().value(QStringLiteral("id")).toInteger();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/competitions"), networkTimeout);
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /competitions/%1/photo").arg(id)));
        const QJsonObject stored = *session.server().store().find(QStringLiteral("competitions"), id);
        QVERIFY2(stored.value(QStringLiteral("photo"))
                     .toString()
                     .startsWith(QStringLiteral("competitions/affiche_%1_").arg(id)),
                 qPrintable(stored.value(QStringLiteral("photo")).toString()));
        QCOMPARE(stored.value(QStringLiteral("heure_debut")).toString(), QStringLiteral("15:30"));

        // Among the manager's own competitions.
        auto *list = shown<CompetitionsListScreen>(&session.showRoot());
        QVERIFY(list);
        QTest::mouseClick(list->mineChip(), Qt::LeftButton);
        QCOMPARE(list->title(), QStringLiteral("Mes compétitions"));
        QTRY_VERIFY_WITH_TIMEOUT(cardOfInCompetitionCreation(list, id), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(list->list()->records().size() >= 1, networkTimeout);
        for (const Competition &competition : list->list()->records())
            QCOMPARE(competition.idUtilisateur, stored.value(QStringLiteral("id_utilisateur")).toInteger());

        // Edited from the record the list shows.
        Competition competition;
        for (const Competition &shownCompetition : list->list()->records())
            if (shownCompetition.id == id)
                competition = shownCompetition;
        Navigation(session.container()).open(QStringLiteral("/competitions/create"), competition);
        CreateCompetitionScreen *edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((edit = shown<CreateCompetitionScreen>(&session.showRoot())), networkTimeout);
        QVERIFY(edit->isEditing());
        QCOMPARE(edit->categoryChoice()->currentValue().toString(), QStringLiteral("Senior"));
        QCOMPARE(edit->timeField()->text(), QStringLiteral("15:30"));
        edit->nameField()->setText(QStringLiteral("Coupe des Lagunes 2027"));
        QTest::mouseClick(edit->form()->submitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/competitions"), networkTimeout);
        const QJsonObject renamed = *session.server().store().find(QStringLiteral("competitions"), id);
        QCOMPARE(renamed.value(QStringLiteral("nom")).toString(), QStringLiteral("Coupe des Lagunes 2027"));
        QCOMPARE(renamed.value(QStringLiteral("photo")), stored.value(QStringLiteral("photo")));
        QCOMPARE(serverCompetitionsNamed(session, name).size(), 0);
    }

    // A cover the server refuses after the competition was created: the form says why and
    // stays; saving again updates that competition, and the server holds it once.
    void refusedCoverThenRetryKeepsOneCompetition()
    {
        const QString name = QStringLiteral("Tournoi de Koumassi");
        ClientSession session;
        CreateCompetitionScreen *form = openCreationForm(session);
        QVERIFY(form);
        // Translucent noise stays a PNG of more than 5 Mo.
        QImage noise(1600, 1200, QImage::Format_ARGB32);
        QRandomGenerator random(46);
        for (int y = 0; y < noise.height(); ++y)
            random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
        form->setCoverPicker(picker(noise, QStringLiteral("noise.png")));
        form->pickCover();
        QTRY_VERIFY_WITH_TIMEOUT(form->pickedCover(), networkTimeout);

        fillAndSubmit(form, name);
        QTRY_COMPARE_WITH_TIMEOUT(form->form()->error(), QStringLiteral("L'image ne doit pas dépasser 5 Mo."),
                                  networkTimeout);
        QCOMPARE(serverCompetitionsNamed(session, name).size(), 1);
        const qint64 id = serverCompetitionsNamed(session, name).first().value(QStringLiteral("id")).toInteger();
        QCOMPARE(form->savedId(), std::optional<qint64>(id));
        QCOMPARE(session.location(), QStringLiteral("/competitions/create"));

        QTest::mouseClick(form->form()->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(session.server().requestLog().contains(QStringLiteral("PUT /competitions/%1").arg(id)),
                                 networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            session.server().requestLog().count(QStringLiteral("POST /competitions/%1/photo").arg(id)), 2,
            networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!form->form()->isBusy(), networkTimeout);
        QCOMPARE(serverCompetitionsNamed(session, name).size(), 1);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /competitions")), 1);
    }
};

KELZA_TEST_MAIN(TestCompetitionCreation)
#include "tst_competition_creation.moc"
