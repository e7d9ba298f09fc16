/*
 * Checks the measuring of text contrast on real, shown widgets. Labels of known colours are placed
 * on a white page or a dark card, measureTexts() looks at the window, and each measure must give
 * back exactly the colours that were set. The last test passes the measures on to
 * contrastFailures() and expects only the faint text to be named.
 */
#include "support/test_main.h"
#include "support/text_contrast.h"

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QColor pageColour(0xFF, 0xFF, 0xFF);
const QColor cardColour(0x20, 0x30, 0x40);

// A label of its own colour at a place of the page (or of the card when `onCard`).
struct PlacedLabel
{
    QString text;
    QColor colour;
    // In the coordinates of the parent, so it counts from the card's corner when `onCard` is set.
    QRect box;
    bool onCard = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

QLabel *placeLabel(QWidget *parent, const PlacedLabel &placed)
{
    auto *label = new QLabel(placed.text, parent);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws plain text in the WindowText colour.
    palette.setColor(QPalette::WindowText, placed.colour);
    label->setPalette(palette);
    // Placed by hand without a layout, so that boxes can touch or overlap.
    label->setGeometry(placed.box);
    label->setAlignment(placed.alignment);
    return label;
}

QWidget *filled(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without this a child widget does not paint its Window colour, and the card would show the
    // page behind it.
    widget->setAutoFillBackground(true);
    return widget;
}

} // namespace

Q_DECLARE_METATYPE(PlacedLabel)

class TestTextContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresEachTextOnWhatIsBehindIt_data()
    {
        QTest::addColumn<QList<PlacedLabel>>("labels");
        const PlacedLabel dark{QStringLiteral("Sombre"), QColor(0x10, 0x10, 0x10), QRect(10, 10, 120, 30)};
        const PlacedLabel pale{QStringLiteral("Pâle"), QColor(0xC8, 0xC8, 0xC8), QRect(10, 80, 120, 30)};
        PlacedLabel touching = pale;
        // The dark box starts at 10 and is 120 wide, so 130 is the first column after it.
        touching.box.moveTopLeft(QPoint(130, 10)); // right against the dark one
        PlacedLabel overlapping = pale; // its box holds the dark one and its letters, away in a corner
        // This box spans 10 to 259 across and 10 to 69 down, around the whole dark box. Its own
        // text sits at the bottom right, so the two texts do not cross.
        overlapping.box = QRect(10, 10, 250, 60);
        overlapping.alignment = Qt::AlignRight | Qt::AlignBottom;
        // With the card at (20, 140), this box starts at (30, 147) in the window.
        const PlacedLabel onCard{QStringLiteral("Carte"), QColor(0xF0, 0xE0, 0x20), QRect(10, 7, 120, 30), true};
        PlacedLabel besideCard = pale;
        // The card starts at 140 and is 44 high, so 184 is the first row below it.
        besideCard.box.moveTopLeft(QPoint(30, 184)); // just under the card
        QTest::newRow("apart") << QList<PlacedLabel>{dark, pale};
        QTest::newRow("touching") << QList<PlacedLabel>{dark, touching};
        QTest::newRow("overlapping boxes") << QList<PlacedLabel>{dark, overlapping};
        QTest::newRow("on a card and beside it") << QList<PlacedLabel>{dark, onCard, besideCard};
    }

    void measuresEachTextOnWhatIsBehindIt()
    {
        QFETCH(QList<PlacedLabel>, labels);
        const auto window = std::make_unique<QWidget>();
        filled(window.get(), pageColour)->resize(320, 240);
        QWidget *card = filled(new QWidget(window.get()), cardColour);
        card->setGeometry(20, 140, 200, 44);
        for (const PlacedLabel &placed : labels)
            placeLabel(placed.onCard ? card : window.get(), placed)->show();
        window->show();
        // Measuring waits until the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        const QList<kelza::test::TextContrast> measures =
            kelza::test::measureTexts(QStringLiteral("page"), window.get());
        QCOMPARE(measures.size(), labels.size());
        for (const PlacedLabel &placed : labels) {
            // Measures are found by their description, so their order does not matter. The texts
            // in a row must differ for this to work.
            const auto measure = std::find_if(measures.cbegin(), measures.cend(), [&placed](const auto &m) {
                return m.what == QStringLiteral("QLabel \"%1\"").arg(placed.text);
            });
            QVERIFY2(measure != measures.cend(), qPrintable(placed.text));
            QCOMPARE(measure->text, placed.colour);
            QCOMPARE(measure->background, placed.onCard ? cardColour : pageColour);
        }
        // What is measured is left as it was.
        for (const QLabel *label : window->findChildren<QLabel *>())
            QVERIFY(!label->text().isEmpty());
    }

    void failsOnlyTheTextsThatDoNotRead()
    {
        const auto window = std::make_unique<QWidget>();
        filled(window.get(), pageColour)->resize(320, 120);
        // By the WCAG formula, #303030 on white has a contrast of about 13 to 1, and #e0e0e0 only
        // about 1.3 to 1.
        placeLabel(window.get(), {QStringLiteral("Lisible"), QColor(0x30, 0x30, 0x30), QRect(10, 10, 140, 30)});
        placeLabel(window.get(), {QStringLiteral("Illisible"), QColor(0xE0, 0xE0, 0xE0), QRect(150, 10, 140, 30)});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        const QStringList failures =
            kelza::test::contrastFailures(kelza::test::measureTexts(QStringLiteral("page"), window.get()));
        QCOMPARE(failures.size(), 1);
        // Only the start is compared: the label, its colour and the background. What follows in
        // the message is left open.
        QVERIFY2(failures.first().startsWith(QStringLiteral("QLabel \"Illisible\" #e0e0e0 on #ffffff")),
                 qPrintable(failures.first()));
    }
};

KELZA_TEST_MAIN(TestTextContrast)
#include "tst_text_contrast.moc"
