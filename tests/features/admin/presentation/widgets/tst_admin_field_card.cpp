#include "features/admin/presentation/widgets/admin_field_card.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QAbstractButton>
#include <QTest>

using namespace kelza;

namespace {

AdminOwnerRef adminVenueOwner(std::optional<QString> nom, std::optional<QString> prenoms)
{
    return {.id = 3, .nom = std::move(nom), .prenoms = std::move(prenoms)};
}

QString adminVenueText(const QWidget &card, const QString &name)
{
    const auto *label = card.findChild<ElidedLabel *>(name);
    return label ? label->fullText() : QStringLiteral("<none>");
}

} // namespace

Q_DECLARE_METATYPE(std::optional<AdminOwnerRef>)

class TestAdminFieldCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void ownerAndPlaceVariants_data()
    {
        QTest::addColumn<std::optional<QString>>("lieu");
        QTest::addColumn<std::optional<AdminOwnerRef>>("owner");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("ownerText");
        QTest::newRow("family name first")
            << std::optional<QString>("Bouaké")
            << std::optional(adminVenueOwner(QStringLiteral("Sylla"), QStringLiteral("Rokia"))) << "Bouaké"
            << "Ajouté par Sylla Rokia";
        QTest::newRow("given names alone")
            << std::optional<QString>("Man") << std::optional(adminVenueOwner(QString(), QStringLiteral("Rokia")))
            << "Man"
            << "Ajouté par Rokia";
        QTest::newRow("owner without names, no place")
            << std::optional<QString>() << std::optional(adminVenueOwner(std::nullopt, std::nullopt)) << "—"
            << "Ajouté par ";
        QTest::newRow("no owner") << std::optional<QString>("Daloa") << std::optional<AdminOwnerRef>() << "Daloa"
                                  << "Ajouté par —";
    }

    void ownerAndPlaceVariants()
    {
        QFETCH(std::optional<QString>, lieu);
        QFETCH(std::optional<AdminOwnerRef>, owner);
        QFETCH(QString, place);
        QFETCH(QString, ownerText);
        AdminFieldRow row{.id = 42, .nomTerrain = QStringLiteral("Stade de la Paix"), .lieu = lieu, .owner = owner};
        const AdminFieldCard card(nullptr, row, {});
        QCOMPARE(adminVenueText(card, QStringLiteral("fieldName")), row.nomTerrain);
        QCOMPARE(adminVenueText(card, QStringLiteral("fieldPlace")), place);
        QCOMPARE(adminVenueText(card, QStringLiteral("fieldOwner")), ownerText);
        QCOMPARE(card.height(), AdminFieldCard::cardHeight);
    }

    void aSolidBadgeOfTheVenueStatus_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("closed") << qint64(0) << "Fermé" << QColor(0x0B, 0x25, 0x40);
        QTest::newRow("available") << qint64(1) << "Disponible" << QColor(0x22, 0xA5, 0x59);
        QTest::newRow("under renovation") << qint64(3) << "En rénovation" << QColor(0x2E, 0x90, 0xFA);
        QTest::newRow("out of the table") << qint64(9) << "Statut 9" << QColor(0x64, 0x74, 0x8B);
    }

    void aSolidBadgeOfTheVenueStatus()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, label);
        QFETCH(QColor, colour);
        const AdminFieldCard card(nullptr, {.id = 1, .nomTerrain = QStringLiteral("Terrain"), .statut = statut}, {});
        const auto *badge = card.findChild<StatusBadge *>(QStringLiteral("fieldStatus"));
        QVERIFY(badge);
        QCOMPARE(badge->label(), label);
        QCOMPARE(badge->color(), colour);
        QVERIFY(badge->isSolid());
    }

    // "Localiser" and "Gérer" share the width of the card, whatever their labels.
    void buttonsOfEqualWidthRunTheirActions()
    {
        QStringList ran;
        AdminFieldCard card(nullptr, {.id = 1, .nomTerrain = QStringLiteral("Terrain")},
                            {.locate = [&ran] { ran << QStringLiteral("locate"); },
                             .manage = [&ran] { ran << QStringLiteral("manage"); }});
        card.resize(360, AdminFieldCard::cardHeight);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *locate = card.findChild<QAbstractButton *>(QStringLiteral("locateField"));
        auto *manage = card.findChild<QAbstractButton *>(QStringLiteral("manageField"));
        QVERIFY(locate && manage);
        QCOMPARE(locate->text(), QStringLiteral("Localiser"));
        QCOMPARE(manage->text(), QStringLiteral("Gérer"));
        QVERIFY(qAbs(locate->width() - manage->width()) <= 1);
        // At the bottom of the card.
        QVERIFY(locate->mapTo(&card, QPoint(0, locate->height())).y() > AdminFieldCard::cardHeight / 2);
        locate->click();
        manage->click();
        QCOMPARE(ran, (QStringList{"locate", "manage"}));
    }
};

KELZA_TEST_MAIN(TestAdminFieldCard)

#include "tst_admin_field_card.moc"
