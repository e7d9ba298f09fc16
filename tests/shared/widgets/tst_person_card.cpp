#include "platform/ui/button.h"
#include "shared/widgets/person_card.h"
#include "shared/widgets/status_badge.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

QStringList counterValues(const QWidget &card)
{
    QStringList values;
    for (const QLabel *label : card.findChildren<QLabel *>(u"counterValue"_qs))
        values.append(label->text());
    return values;
}

QString labelText(const QWidget &card, const QString &name)
{
    const QLabel *label = card.findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

class TestPersonCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void linesOfWhatIsGiven()
    {
        PersonCardData data;
        data.name = u"Koné Awa"_qs;
        data.age = 23;
        data.poste = u"Ailier droit"_qs;
        PersonCard card(data);
        QCOMPARE(labelText(card, u"name"_qs), u"Koné Awa"_qs);
        QCOMPARE(labelText(card, u"age"_qs), u"23 ans"_qs);
        QCOMPARE(labelText(card, u"info"_qs), u"Ailier droit"_qs);
        QVERIFY(counterValues(card).isEmpty());
    }

    void bothPartsJoined()
    {
        PersonCardData data;
        data.name = u"X"_qs;
        data.age = 30;
        data.genre = u"Féminin"_qs;
        data.poste = u"Gardien de but"_qs;
        data.categorie = u"Senior"_qs;
        PersonCard card(data);
        QCOMPARE(labelText(card, u"age"_qs), u"30 ans  |  Féminin"_qs);
        QCOMPARE(labelText(card, u"info"_qs), u"Gardien de but  |  Senior"_qs);
    }

    void noLinesWhenNothingIsGiven()
    {
        PersonCardData data;
        data.name = u"X"_qs;
        PersonCard card(data);
        QVERIFY(!card.findChild<QLabel *>(u"age"_qs));
        QVERIFY(!card.findChild<QLabel *>(u"info"_qs));
    }

    void missingCountersCountZero()
    {
        PersonCardData data;
        data.name = u"X"_qs;
        data.goals = 2;
        PersonCard card(data);
        QCOMPARE(counterValues(card), (QStringList{u"2"_qs, u"0"_qs, u"0"_qs}));
        const QStringList texts = test::shownTexts(card);
        QVERIFY(texts.contains(u"Buts"_qs) && texts.contains(u"Passes"_qs) && texts.contains(u"Cartons"_qs));
    }

    void badgeTapAndActions()
    {
        int taps = 0;
        PersonCardData data;
        data.name = u"X"_qs;
        data.badge = u"Capitaine"_qs;
        data.onTap = [&taps] { ++taps; };
        data.actions = {new ui::Button(ui::Button::Kind::Outlined, u"Retirer"_qs)};
        data.user.twitter = u"twitter.com/x"_qs;
        PersonCard card(data, [](const QUrl &) { return true; });
        card.resize(300, card.sizeHint().height());
        card.show();
        const StatusBadge *badge = card.findChild<StatusBadge *>();
        QCOMPARE(badge->label(), u"Capitaine"_qs);
        // Whole, over the avatar's corner: not cut by the box that holds them.
        QVERIFY(badge->parentWidget()->rect().contains(badge->geometry()));
        QVERIFY(card.findChild<SocialLinks *>()->isVisible());
        QVERIFY(card.findChild<ui::Button *>(QString())->isVisible());
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1);
    }
};

KELZA_TEST_MAIN(TestPersonCard)
#include "tst_person_card.moc"
