#include "secrets.h"
#include "support/test_main.h"

#include <QPasswordDigestor>
#include <QTest>

using namespace kelza::devserver;

namespace {

QByteArray qtDerivation(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

QJsonObject stored(const QByteArray &salt, const QByteArray &hash, int iterations)
{
    return {{QStringLiteral("salt"), QString::fromLatin1(salt.toHex())},
            {QStringLiteral("hash"), QString::fromLatin1(hash.toHex())},
            {QStringLiteral("iterations"), iterations}};
}

} // namespace

// The server's password digests are PBKDF2-HMAC-SHA256 as Qt derives it: a record written by
// one is read by the other.
class TestPasswordDigest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsQtDerivations_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("iterations");
        QTest::newRow("demo password, one round") << QStringLiteral("Coach-2026") << 1;
        QTest::newRow("demo password, two rounds") << QStringLiteral("Coach-2026") << 2;
        QTest::newRow("accents, 1000 rounds") << QStringLiteral("Côte-d'Ivoire-été") << 1000;
        QTest::newRow("empty password") << QString() << 3;
        QTest::newRow("a block long") << QString(64, u'k') << 5;
        QTest::newRow("longer than a block (the key is hashed)") << QString(100, u'k') << 5;
    }

    void readsQtDerivations()
    {
        QFETCH(QString, password);
        QFETCH(int, iterations);
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const QJsonObject record = stored(salt, qtDerivation(password, salt, iterations), iterations);
        QVERIFY(secrets::verifyPassword(password, record));
        QVERIFY(!secrets::verifyPassword(password + u'x', record));
    }

    void writesWhatQtDerives()
    {
        const QString password = QStringLiteral("Admin-2026");
        const QJsonObject record = secrets::hashPassword(password);
        const QByteArray salt = QByteArray::fromHex(record.value(QStringLiteral("salt")).toString().toLatin1());
        QCOMPARE(salt.size(), 16);
        const int iterations = record.value(QStringLiteral("iterations")).toInt();
        QCOMPARE(record.value(QStringLiteral("hash")).toString(),
                 QString::fromLatin1(qtDerivation(password, salt, iterations).toHex()));
        QVERIFY(secrets::verifyPassword(password, record));
    }
};

KELZA_TEST_GUILESS_MAIN(TestPasswordDigest)
#include "tst_password_digest.moc"
