#include "platform/system/fonts.h"
#include "support/test_main.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

using namespace kelza;

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registersTheApplicationFamilies() { QCOMPARE(fonts::registerApplicationFonts(), QStringList()); }

    void familiesResolve_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("display") << QString(fonts::displayFamily);
        QTest::newRow("text") << QString(fonts::textFamily);
        QTest::newRow("icons") << QString(fonts::iconFamily);
    }

    void familiesResolve()
    {
        QFETCH(QString, family);
        QFont font;
        font.setFamilies({family});
        QCOMPARE(QFontInfo(font).family(), family);
    }
};

KELZA_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
