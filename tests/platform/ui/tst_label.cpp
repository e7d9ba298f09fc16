#include "kit_theme_fixture.h"

#include "platform/ui/label.h"
#include "support/test_main.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace kelza::ui;

namespace {

const QString kLong = QStringLiteral("Association Sportive des Travailleurs du Port Autonome de la Baie");

Label *bodyLabel(const QString &text)
{
    return new Label(text, [](const ThemeData &theme) { return theme.textTheme.bodyMedium; });
}

} // namespace

class TestLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // At most the lines allowed, the last one cut; the height stops there; the tool tip
    // keeps the whole text.
    void maxLinesCutsTheLastLine()
    {
        QWidget window;
        Label *label = bodyLabel(kLong);
        label->setParent(&window);
        label->setMaxLines(2);
        const int lineSpacing = label->fontMetrics().lineSpacing();
        label->resize(120, label->heightForWidth(120));
        window.show();
        const QStringList lines = label->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(u'…'));
        QVERIFY(label->fontMetrics().horizontalAdvance(lines.last()) <= 120);
        QCOMPARE(label->heightForWidth(120), 2 * lineSpacing);
        QCOMPARE(label->toolTip(), kLong);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void shortTextKeepsItsLines()
    {
        QWidget window;
        Label *label = bodyLabel(QStringLiteral("AS Lagune"));
        label->setParent(&window);
        label->setMaxLines(2);
        label->resize(400, label->heightForWidth(400));
        window.show();
        QCOMPARE(label->shownLines(), QStringList{QStringLiteral("AS Lagune")});
        QCOMPARE(label->heightForWidth(400), label->fontMetrics().lineSpacing());
    }

    // A style may ask for italics; the label's font follows it.
    void italicStyle()
    {
        Label plain(QStringLiteral("Venez"), [](const ThemeData &theme) { return theme.textTheme.bodyMedium; });
        Label italic(QStringLiteral("Venez"),
                     [](const ThemeData &theme) { return theme.textTheme.bodyMedium.withItalic(); });
        QVERIFY(!plain.font().italic());
        QVERIFY(italic.font().italic());
        QCOMPARE(italic.font().pixelSize(), plain.font().pixelSize());
    }

    // A style may strike its text through (a task done); the label's font follows it.
    void struckStyle()
    {
        Label plain(QStringLiteral("Ballons"), [](const ThemeData &theme) { return theme.textTheme.bodyLarge; });
        Label struck(QStringLiteral("Ballons"),
                     [](const ThemeData &theme) { return theme.textTheme.bodyLarge.withStrikeOut(); });
        QVERIFY(!plain.font().strikeOut());
        QVERIFY(struck.font().strikeOut());
        QCOMPARE(struck.font().pixelSize(), plain.font().pixelSize());
    }

    // A cut label's tool tip gives its whole text, also after the text changed; a label never
    // cut keeps the tool tip its owner gave it.
    void toolTipFollowsTheCutText_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("elided") << 1 << QStringLiteral("AS Lagune");
        QTest::newRow("on two lines") << 2 << QStringLiteral("AS Lagune");
        QTest::newRow("not cut") << 0 << QStringLiteral("Nom de l'équipe");
    }

    void toolTipFollowsTheCutText()
    {
        QFETCH(int, maxLines);
        QFETCH(QString, expected);
        std::unique_ptr<Label> label(bodyLabel(kLong));
        label->setMaxLines(maxLines);
        if (maxLines == 0)
            label->setToolTip(QStringLiteral("Nom de l'équipe"));
        label->setText(QStringLiteral("AS Lagune"));
        QCOMPARE(label->toolTip(), expected);
    }

    // The label measures its text once for both hints; they stay QLabel's own, also once the
    // text, the font or the margins change.
    void hintsAreQLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QMargins>("contentsMargins");
        QTest::addColumn<QSize>("minimumSize");
        const QMargins none;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("plain") << QStringLiteral("MATCHS") << left << 0 << none << QSize();
        QTest::newRow("margins") << QStringLiteral("Compétitions") << left << 3 << QMargins(14, 14, 0, 4) << QSize();
        QTest::newRow("centred") << kLong << int(Qt::AlignCenter) << 0 << none << QSize();
        QTest::newRow("right") << QStringLiteral("12,5 km") << int(Qt::AlignRight | Qt::AlignTop) << 1 << none
                               << QSize();
        QTest::newRow("two lines") << QStringLiteral("Awa Diallo\nawa@club.test") << left << 0 << none << QSize();
        QTest::newRow("right to left") << QStringLiteral("مباراة") << left << 0 << none << QSize();
        QTest::newRow("ampersand, tab") << QStringLiteral("Joueurs & membres\t2") << left << 0 << none << QSize();
        QTest::newRow("empty") << QString() << left << 2 << QMargins(4, 0, 4, 0) << QSize();
        QTest::newRow("minimum size") << QStringLiteral("OK") << left << 0 << none << QSize(80, 30);
    }
    void hintsAreQLabels()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, margin);
        QFETCH(QMargins, contentsMargins);
        QFETCH(QSize, minimumSize);
        std::unique_ptr<Label> label(bodyLabel(text));
        QLabel reference(text);
        reference.setTextFormat(Qt::PlainText);
        for (QLabel *each : {static_cast<QLabel *>(label.get()), &reference}) {
            each->setFont(label->font());
            each->setAlignment(Qt::Alignment(alignment));
            each->setMargin(margin);
            each->setContentsMargins(contentsMargins);
            each->setMinimumSize(minimumSize);
        }
        QCOMPARE(label->sizeHint(), reference.sizeHint());
        QCOMPARE(label->minimumSizeHint(), reference.minimumSizeHint());

        QFont bold = label->font();
        bold.setWeight(QFont::Bold);
        bold.setPixelSize(bold.pixelSize() + 3);
        for (QLabel *each : {static_cast<QLabel *>(label.get()), &reference}) {
            each->setText(text + QStringLiteral(" W"));
            each->setFont(bold);
            each->setContentsMargins(contentsMargins + QMargins(1, 2, 3, 4));
        }
        QCOMPARE(label->sizeHint(), reference.sizeHint());
        QCOMPARE(label->minimumSizeHint(), reference.minimumSizeHint());
    }

    // A word longer than any line (a text sent to break the layout) neither widens a label
    // cut to lines nor runs out of it.
    void aLongWordFitsALabelCutToLines()
    {
        QWidget window;
        Label *label = bodyLabel(QStringLiteral("<b>") + QString(1000, u'X') + QStringLiteral("</b>"));
        label->setParent(&window);
        label->setMaxLines(2);
        QVERIFY(label->minimumSizeHint().width() <= label->fontMetrics().horizontalAdvance(QStringLiteral("…")));
        label->resize(120, label->heightForWidth(120));
        window.show();
        const QStringList lines = label->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(u'…'));
        for (const QString &line : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(line) <= 120);
    }

    void oneLineIsElided()
    {
        Label *label = bodyLabel(kLong);
        label->setMaxLines(1);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->minimumSizeHint().width(), 0);
        delete label;
    }
};

KELZA_TEST_MAIN(TestLabel)
#include "tst_label.moc"
