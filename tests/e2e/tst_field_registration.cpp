/*
 * Registers a field through the client's screens and checks it in two places: the server's store,
 * read directly, and the client's own list after the return to it. The form is opened from the
 * list, filled with a photo, a place and a position, and submitted; the id found in the store then
 * leads to the matching card. The same position serves as the centre of a nearby search, so the
 * new field must come first at distance zero. Screens and records arrive later than the actions
 * that ask for them, which is why the checks on them retry.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "features/fields/application/fields_providers.h"
#include "features/fields/presentation/create_field_screen.h"
#include "features/fields/presentation/fields_list_screen.h"
#include "features/fields/presentation/widgets/field_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/record_list.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"

#include <QImage>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kName = QStringLiteral("Terrain des Lagunes");

// Reads the server's store without going through the client, and returns every match so that a
// field created twice shows as two.
QList<QJsonObject> serverFieldsNamed(ClientSession &session, const QString &name)
{
    QList<QJsonObject> fields;
    for (const QJsonObject &field : session.server().store().all(QStringLiteral("fields")))
        if (field.value(QStringLiteral("nom_terrain")).toString() == name)
            fields.append(field);
    return fields;
}

// Returns null while no visible card carries the id, which lets the caller retry until the list
// has drawn it.
FieldCard *cardOf(QWidget *screen, qint64 id)
{
    for (FieldCard *card : screen->findChildren<FieldCard *>())
        if (card->isVisible() && card->property("fieldId").toLongLong() == id)
            return card;
    return nullptr;
}

QStringList namesOf(const QList<Field> &fields)
{
    QStringList names;
    for (const Field &field : fields)
        names.append(field.nomTerrain);
    return names;
}

} // namespace

class TestFieldRegistration : public QObject
{
    Q_OBJECT

private:
    test::TemporaryFolder m_files;

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A manager adds a field with a photo from the fields page, finds it by its place, and
    // finds it first among the fields near its position.
    void managerAddsFindsAndSearchesNearby()
    {
        ClientSession session({fieldsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        Navigation(session.container()).go(QStringLiteral("/fields"));
        FieldsListScreen *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = shown<FieldsListScreen>(&root)) != nullptr, networkTimeout);
        // The demo fields, pulled by the sync, and the default one.
        QTRY_COMPARE_WITH_TIMEOUT(list->list()->records().size(), 13, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(list->defaultCard()->isVisible(), networkTimeout);
        QTRY_VERIFY(list->addButton()->isVisible());

        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        CreateFieldScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<CreateFieldScreen>(&root)) != nullptr, networkTimeout);
        QCOMPARE(session.location(), QStringLiteral("/fields/create"));
        QImage photo(2400, 1200, QImage::Format_RGB32);
        photo.fill(QColor(0x16, 0xA3, 0x4A));
        const QString source = m_files.filePath(QStringLiteral("terrain.jpg"));
        QVERIFY(photo.save(source));
        // Answers with the prepared file in place of a choice by the user; it has to be set before
        // pickPhoto() asks for one.
        form->setPhotoPicker([source](QWidget *, ui::ImageSource) { return std::optional(source); });
        form->pickPhoto();
        QTRY_VERIFY(form->pickedPhoto());
        // Both sides shrink to two thirds: 2400 becomes 1600 and 1200 becomes 800, so the 2:1
        // shape stays.
        QCOMPARE(form->pickedPhoto()->size(), QSize(1600, 800));
        form->nameField()->setText(kName);
        form->placeField()->setText(QStringLiteral("Riviera Golf, Cocody"));
        // A decimal comma here and a decimal point in the longitude: both must be accepted, and
        // the store is checked for 5.3401.
        form->latitudeField()->setText(QStringLiteral("5,3401"));
        form->longitudeField()->setText(QStringLiteral("-3.9712"));
        form->termsBox()->setChecked(true);
        QTest::mouseClick(form->form()->submitButton(), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/fields"), networkTimeout);
        QCOMPARE(serverFieldsNamed(session, kName).size(), 1);
        const QJsonObject stored = serverFieldsNamed(session, kName).first();
        const qint64 id = stored.value(QStringLiteral("id")).toInteger();
        QCOMPARE(stored.value(QStringLiteral("latitude")).toDouble(), 5.3401);
        QCOMPARE(stored.value(QStringLiteral("owner")).toObject().value(QStringLiteral("prenoms")).toString().isEmpty(),
                 false);
        // The stored path contains the field's id, for example fields/terrain_14_ for id 14; the
        // photo travels in a request of its own, whose path needs that id too.
        QVERIFY2(
            stored.value(QStringLiteral("photo")).toString().startsWith(QStringLiteral("fields/terrain_%1_").arg(id)),
            qPrintable(stored.value(QStringLiteral("photo")).toString()));
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /fields/%1/photo").arg(id)));

        // Found by its place; the manager owns it and may edit it.
        list = shown<FieldsListScreen>(&root);
        QVERIFY(list);
        // The spaces and capitals must not matter: the text still has to find "Riviera Golf,
        // Cocody", which is the place, as the name has no such word.
        list->searchField()->setText(QStringLiteral(" RIVIERA "));
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(list->list()->filteredRecords()), QStringList{kName}, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(list->list()->filteredRecords().first().photo,
                                  stored.value(QStringLiteral("photo")).toString(), networkTimeout);
        FieldCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = cardOf(list, id)) != nullptr, networkTimeout);
        QVERIFY(card->findChild<ui::Button *>(QStringLiteral("editField")));
        // Emptied so that the text no longer narrows the list when the nearby search starts.
        list->searchField()->setText({});

        // Nearest first around its own position, with its distance.
        list->searchNearby({QStringLiteral("5.3401"), QStringLiteral("-3.9712"), QStringLiteral("5")});
        QTRY_VERIFY_WITH_TIMEOUT(list->isNearby(), networkTimeout);
        const QList<Field> near = list->list()->filteredRecords();
        QVERIFY(!near.isEmpty());
        QCOMPARE(near.first().id, id);
        QCOMPARE(near.first().distanceKm, 0.0);
        for (const Field &field : near)
            QVERIFY(field.distanceKm && *field.distanceKm <= 5.0);
        QCOMPARE(list->nearbyBadge()->label(), QStringLiteral("À moins de 5 km"));
        // The page showed 13 records before the creation, so fewer than 8 proves that the radius
        // left some out.
        QVERIFY(near.size() < 8);
    }
};

KELZA_TEST_MAIN(TestFieldRegistration)
#include "tst_field_registration.moc"
