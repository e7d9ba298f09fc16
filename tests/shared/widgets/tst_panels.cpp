#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/surface_card.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <stdexcept>

using namespace kelza;

namespace {

QStringList textsOf(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

class TestPanels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void errorStateShowsTheErrorsText_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("failure") << std::make_exception_ptr(Failure(QStringLiteral("Équipe introuvable."), 404))
                                 << QStringLiteral("Équipe introuvable.");
        // A library's or a programmer's text ("bad answer") is not for the user.
        QTest::newRow("unregistered exception")
            << std::make_exception_ptr(std::runtime_error("bad answer")) << QStringLiteral("Une erreur est survenue.");
        QTest::newRow("unknown error") << std::make_exception_ptr(42) << QStringLiteral("Une erreur est survenue.");
    }

    void errorStateShowsTheErrorsText()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        ErrorState state(error);
        QCOMPARE(textsOf(state), (QStringList{QStringLiteral("Impossible de charger"), message}));
        QVERIFY(state.findChildren<QPushButton *>().isEmpty());
    }

    void errorStateRetries()
    {
        int retries = 0;
        ErrorState state(std::make_exception_ptr(Failure(QStringLiteral("Hors ligne"))), [&retries] { ++retries; });
        const auto buttons = state.findChildren<ui::Button *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Réessayer"));
        QCOMPARE(buttons.first()->kind(), ui::Button::Kind::Outlined);
        buttons.first()->click();
        QCOMPARE(retries, 1);
    }

    void infoRowValue_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("value") << std::optional<QString>(QStringLiteral("Lomé")) << QStringLiteral("Lomé");
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("—");
        QTest::newRow("none") << std::optional<QString>() << QStringLiteral("—");
    }

    void infoRowValue()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, shown);
        InfoRow row(QStringLiteral("place"), QStringLiteral("Ville"), value);
        QCOMPARE(textsOf(row), (QStringList{QStringLiteral("Ville"), shown}));
        const auto *valueLabel = qobject_cast<QLabel *>(row.valueWidget());
        QVERIFY(valueLabel);
        QCOMPARE(valueLabel->textFormat(), Qt::PlainText);
    }

    void infoRowValueViewWinsOverTheValue()
    {
        auto *view = new QWidget;
        InfoRow row(QStringLiteral("place"), QStringLiteral("Ville"), QStringLiteral("Lomé"), view);
        QCOMPARE(row.valueWidget(), view);
        QCOMPARE(view->parentWidget(), &row);
        QCOMPARE(textsOf(row), QStringList{QStringLiteral("Ville")});
    }

    void statTileShrinksALongValue()
    {
        StatTile tile(QStringLiteral("Buts marqués cette saison"), QStringLiteral("1 234 567 890 buts"),
                      QStringLiteral("sports_soccer"), ui::ColorRole::fixed(AppColors::primary),
                      QStringLiteral("depuis le début de la saison régulière"));
        tile.resize(140, 150);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        ScaledDownLabel *value = tile.valueLabel();
        const QFont natural = ui::currentTheme().textTheme.headlineMedium.font();
        QVERIFY(value->shownFont().pixelSize() < natural.pixelSize());
        QVERIFY(QFontMetricsF(value->shownFont()).horizontalAdvance(value->text()) <= value->width());
        // Still one line.
        QCOMPARE(value->height(), value->sizeHint().height());

        // The label and the hint are cut, not wrapped.
        for (ElidedLabel *label : tile.findChildren<ElidedLabel *>()) {
            QVERIFY(!label->wordWrap());
            QVERIFY(label->text().endsWith(QChar(0x2026)));
        }
    }

    void statTileKeepsAShortValueAtItsSize()
    {
        StatTile tile(QStringLiteral("Matchs"), QStringLiteral("12"), QStringLiteral("event"),
                      ui::ColorRole::fixed(AppColors::info));
        tile.resize(200, 150);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.valueLabel()->shownFont().pixelSize(),
                 ui::currentTheme().textTheme.headlineMedium.font().pixelSize());
    }

    void surfaceCardPadsItsChildAndRunsItsAction()
    {
        int taps = 0;
        auto *child = new QWidget;
        SurfaceCard card(child, {16, 16, 16, 16}, [&taps] { ++taps; });
        card.resize(200, 100);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // Inside the card's 1-pixel border.
        QCOMPARE(child->geometry(), QRect(17, 17, 200 - 34, 100 - 34));
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1);

        SurfaceCard still(new QWidget, {8, 4, 8, 4});
        QVERIFY(!still.isClickable());
    }

    void skeletonListStacksFullWidthBoxes()
    {
        SkeletonList list(3, 72);
        list.resize(320, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const auto boxes = list.findChildren<SkeletonBox *>();
        QCOMPARE(boxes.size(), 3);
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes[i]->geometry(), QRect(16, 16 + i * (72 + 12), 320 - 32, 72));
    }

    // A cut label's tool tip repeats a text from the server: one that looks like markup is shown
    // as it is, not drawn as rich text.
    void elidedLabelToolTipIsPlainText()
    {
        const QString text = QStringLiteral("<b>Équipe</b> & co");
        ElidedLabel label(text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
        label.resize(40, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
        QVERIFY(QCoreApplication::sendEvent(&label, &help));
        QCOMPARE(label.toolTip(), text);
        QCOMPARE(QToolTip::text(), QStringLiteral("<p>&lt;b&gt;Équipe&lt;/b&gt; &amp; co</p>"));
        QToolTip::hideText();
    }

    // An empty text (a name the server left blank) shows no empty bubble.
    void elidedLabelWithoutTextShowsNoToolTip()
    {
        ElidedLabel label(QString(), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
        label.resize(40, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&label, &help);
        QVERIFY(!QToolTip::isVisible());
        QVERIFY(QToolTip::text().isEmpty());
    }
};

KELZA_TEST_MAIN(TestPanels)
#include "tst_panels.moc"
