#include "support/test_metatypes.h"

#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/manager_line.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>

using namespace kelza;

class TestManagerLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void showsTheUserAgain_data()
    {
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same user") << std::optional<QString>(u"a.png"_qs) << u"Awa Diallo"_qs << true;
        QTest::newRow("other name") << std::optional<QString>(u"a.png"_qs) << u"Awa Koné"_qs << false;
        QTest::newRow("other picture") << std::optional<QString>(u"b.png"_qs) << u"Awa Diallo"_qs << false;
        QTest::newRow("no picture") << std::optional<QString>() << u"Awa Diallo"_qs << false;
    }

    // The line is built again only when it shows somebody else.
    void showsTheUserAgain()
    {
        QFETCH(std::optional<QString>, avatar);
        QFETCH(QString, name);
        QFETCH(bool, kept);
        ManagerLine line(nullptr);
        line.showUser(u"a.png"_qs, u"Awa Diallo"_qs);
        const QPointer<ElidedLabel> label = line.findChild<ElidedLabel *>(u"managerName"_qs);
        const QPointer<AppAvatar> picture = line.findChild<AppAvatar *>();
        QVERIFY(label && picture);
        line.showUser(avatar, name);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bool(label), kept);
        QCOMPARE(bool(picture), kept);
        const QList<ElidedLabel *> labels = line.findChildren<ElidedLabel *>(u"managerName"_qs);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->fullText(), name);
    }
};

KELZA_TEST_MAIN(TestManagerLine)
#include "tst_manager_line.moc"
