/*
 * Runs the start-up steps and checks the state they leave behind. Notifications are initialised
 * through a service whose platform either throws or accepts, and the test looks at the boolean
 * that comes back. The remaining tests call prepareToolkit() first, so it runs several times in
 * one process, and then read the locale, the application name, the window icon and the bundled
 * images. Image results are held against what Qt's own PNG decoding gives for the same resource.
 */
#include "app/startup.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/ui/bundled_png.h"
#include "support/test_main.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace kelza;

namespace {

class RefusingPlatform final : public NotificationPlatform
{
public:
    QCoro::Task<> initialize(NotificationSettings) override
    {
        // The throw happens inside the coroutine, so the error reaches whoever awaits the task.
        // The co_return after it is not reached, but without it the function would contain no
        // coroutine keyword and would throw straight from the call.
        throw NotificationError(QStringLiteral("ServiceUnknown"));
        co_return;
    }
    QCoro::Task<> show(qint64, QString, QString) override { co_return; }
};

class AcceptingPlatform final : public NotificationPlatform
{
public:
    QCoro::Task<> initialize(NotificationSettings) override { co_return; }
    QCoro::Task<> show(qint64, QString, QString) override { co_return; }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goesOnWithoutNotifications()
    {
        LocalNotificationsService service([&] { return std::make_unique<RefusingPlatform>(); });
        // waitFor() runs the event loop until the task ends and rethrows an error that escapes it.
        // Getting false here therefore shows that the refusal was turned into a result.
        QCOMPARE(QCoro::waitFor(startup::initializeNotifications(service)), false);
    }

    void initializesNotifications()
    {
        LocalNotificationsService service([&] { return std::make_unique<AcceptingPlatform>(); });
        QCOMPARE(QCoro::waitFor(startup::initializeNotifications(service)), true);
        QVERIFY(service.isInitialized());
    }

    // The toolkit's own texts are French: its file dialog and the buttons of its dialogs.
    void toolkitSpeaksFrench()
    {
        startup::prepareToolkit();
        QCOMPARE(QLocale().language(), QLocale::French);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KELZA"));
        // Qt's French texts live in a separate file that may be absent, in which case the test
        // stops here. The locale and the application name have already been checked by then.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fr.qm")))
            QSKIP("the toolkit's French translations are not installed");
        QFileDialog dialog(nullptr, QStringLiteral("Choisir une image"));
        // A native dialog would take its labels from the platform; Qt's own dialog takes them from
        // the loaded translation.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog.labelText(QFileDialog::LookIn), QStringLiteral("Voir dans :"));
        // The '&' that marks a keyboard shortcut is removed, since its place is not what is
        // tested.
        QCOMPARE(dialog.labelText(QFileDialog::FileName).remove(u'&'), QStringLiteral("Nom de fichier :"));
        QCOMPARE(dialog.labelText(QFileDialog::Reject).remove(u'&'), QStringLiteral("Annuler"));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Annuler"));
    }

    void windowIconIsTheBrandingEmblem()
    {
        startup::prepareToolkit();
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        const QImage emblem(QStringLiteral(":/assets/branding/logo_emblem_transparent.png"));
        // The pixmap may come back in another pixel format, so it is converted to the emblem's
        // before the two are compared.
        QCOMPARE(icon.pixmap(emblem.size()).toImage().convertToFormat(emblem.format()), emblem);
    }

    // The window icon's emblem is the one the sign-in page then shows: decoded once, shared.
    void emblemIsDecodedOnce()
    {
        startup::prepareToolkit();
        const QString path = QStringLiteral(":/assets/branding/logo_emblem_transparent.png");
        const QImage first = ui::readBundledPng(path);
        QCOMPARE(first, QImage(path));
        // Equal pixels would not prove sharing: two separate decodings have different cache keys,
        // while copies of one QImage keep the same key.
        QCOMPARE(ui::readBundledPng(path).cacheKey(), first.cacheKey());
        QVERIFY(ui::readBundledPng(QStringLiteral(":/assets/branding/absent.png")).isNull());
    }

    // The images shown at start-up come decoded with the build: the very pixels and format
    // the PNG reader gives, and changing one leaves the next read as it was.
    void startUpImagesAreTheirPngsDecoded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("emblem") << QStringLiteral(":/assets/branding/logo_emblem_transparent.png");
        QTest::newRow("full logo") << QStringLiteral(":/assets/branding/logo_full_transparent.png");
    }
    void startUpImagesAreTheirPngsDecoded()
    {
        QFETCH(QString, path);
        startup::prepareToolkit();
        QImageReader reader(path, "png");
        const QImage png = reader.read();
        QVERIFY2(!png.isNull(), qPrintable(reader.errorString()));
        QImage image = ui::readBundledPng(path);
        QCOMPARE(image.format(), png.format());
        QCOMPARE(image, png);
        // Writing a pixel makes this copy detach from the data it shares, so the red corner must
        // not appear in the next read.
        image.setPixelColor(0, 0, Qt::red);
        QCOMPARE(ui::readBundledPng(path), png);
    }
};

KELZA_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
