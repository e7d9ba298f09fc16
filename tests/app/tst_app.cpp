#include "app/app.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/router.h"
#include "platform/system/fonts.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/theme_transition.h"
#include "router/app_router.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// The system appearance as the test sets it.
class SwitchableAppearance final : public AppearanceMonitor
{
public:
    explicit SwitchableAppearance(Appearance appearance)
        : m_appearance(appearance)
    { }

    Appearance appearance() const override { return m_appearance; }

    void switchTo(Appearance appearance)
    {
        m_appearance = appearance;
        Q_EMIT appearanceChanged(appearance);
    }

private:
    Appearance m_appearance;
};

constexpr QRgb darkBackground = 0x05142A;
constexpr QRgb lightBackground = 0xF6F7F9;

// A router with one plain page, in place of the application's routes.
std::shared_ptr<Router> onePageRouter(Ref &)
{
    RouterConfig config;
    config.routes.append(Route{QStringLiteral("/"), [](const RouterState &) {
                                   auto *page = new QWidget;
                                   page->setLayout(new QVBoxLayout);
                                   return page;
                               }});
    return std::make_shared<Router>(std::move(config));
}

QWidget *shownPage(const App &root)
{
    return qobject_cast<QStackedWidget *>(root.centralWidget())->currentWidget();
}

QRgb pageColour(QWidget *page)
{
    return page->grab().toImage().pixel(2, 2) & 0xFFFFFF;
}

QLabel *addLabel(QWidget *page, const char *textStyle, const QString &text)
{
    auto *label = new QLabel(text, page);
    label->setProperty("textStyle", QByteArray(textStyle));
    page->layout()->addWidget(label);
    return label;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(fonts::registerApplicationFonts(), QStringList()); }

    void init()
    {
        container = std::make_unique<ProviderContainer>();
        container->overrideWith(appRouterProvider, &onePageRouter);
    }
    void cleanup() { container.reset(); }

    void showsTheRoutersPage()
    {
        SwitchableAppearance appearance(Appearance::Light);
        App root(*container, appearance);
        QCOMPARE(root.centralWidget(), container->read(appRouterProvider)->view());
        QVERIFY(shownPage(root));
    }

    void isTitledKelza()
    {
        SwitchableAppearance appearance(Appearance::Light);
        App root(*container, appearance);
        QCOMPARE(root.windowTitle(), QStringLiteral("KELZA"));
    }

    void startsInTheSystemAppearance_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("dark") << Appearance::Dark << darkBackground;
        QTest::newRow("light") << Appearance::Light << lightBackground;
    }

    void startsInTheSystemAppearance()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QRgb, background);
        SwitchableAppearance system(appearance);

        App root(*container, system);

        // Themed before it is ever shown: the first frame has the right colours.
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, background);
        QCOMPARE(pageColour(shownPage(root)), background);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(pageColour(shownPage(root)), background);
    }

    void switchesThemeInPlace()
    {
        SwitchableAppearance system(Appearance::Light);
        App root(*container, system);
        QWidget *page = shownPage(root);
        QPointer<QLabel> title = addLabel(page, "titleLarge", QStringLiteral("Équipes"));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QColor lightText = title->palette().color(QPalette::WindowText);

        system.switchTo(Appearance::Dark);

        // The same page and label, now in the dark colours; the switch fades over the window.
        QVERIFY(title);
        QCOMPARE(shownPage(root), page);
        QCOMPARE(pageColour(page), darkBackground);
        QVERIFY(title->palette().color(QPalette::WindowText) != lightText);
        QVERIFY(root.findChild<ui::ThemeTransition *>() != nullptr);
        QCOMPARE(ui::currentTheme().brightness, ui::Brightness::Dark);

        system.switchTo(Appearance::Light);
        QCOMPARE(pageColour(page), lightBackground);
    }

    void textUsesManropeAndInter_data()
    {
        QTest::addColumn<QByteArray>("textStyle");
        QTest::addColumn<QString>("family");
        QTest::newRow("title") << QByteArray("titleLarge") << QStringLiteral("Manrope");
        QTest::newRow("headline") << QByteArray("headlineSmall") << QStringLiteral("Manrope");
        QTest::newRow("body") << QByteArray("bodyMedium") << QStringLiteral("Inter");
        QTest::newRow("label") << QByteArray("labelLarge") << QStringLiteral("Inter");
    }

    void textUsesManropeAndInter()
    {
        QFETCH(QByteArray, textStyle);
        QFETCH(QString, family);
        SwitchableAppearance system(Appearance::Light);
        App root(*container, system);
        QWidget *page = shownPage(root);
        QLabel *label = addLabel(page, textStyle.constData(), QStringLiteral("Bonjour"));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        QCOMPARE(QFontInfo(label->font()).family(), family);
    }

private:
    std::unique_ptr<ProviderContainer> container;
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
