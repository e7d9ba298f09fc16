/*
 * Checks how a player's social links become web addresses and what a press on one does. The
 * address rules are tested directly through linkAddress. The press test then builds a SocialLinks
 * widget with a launcher that only records the addresses it is given, and compares that record and
 * the snack bar with the expected row. The last two tests cover which buttons appear for filled
 * and empty links.
 */
#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/person_card.h"
#include "shared/widgets/social_links.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestSocialLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void addressOfALink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("no scheme") << u"facebook.com/x"_qs << u"https://facebook.com/x"_qs;
        QTest::newRow("https") << u"https://instagram.com/awa"_qs << u"https://instagram.com/awa"_qs;
        QTest::newRow("http") << u"http://example.org/p"_qs << u"http://example.org/p"_qs;
        // Begins with "http" without being a web scheme, so a look at the first letters alone
        // would wrongly accept it.
        QTest::newRow("custom scheme starting with http") << u"http-custom:payload"_qs << QString();
        QTest::newRow("httpx") << u"httpx://evil"_qs << QString();
        QTest::newRow("no host") << u"https:///etc/passwd"_qs << QString();
        // Prefixed like any link without "http": a web address, never the local file.
        QTest::newRow("file") << u"file:///etc/passwd"_qs << u"https://file///etc/passwd"_qs;
        QTest::newRow("blank") << u" "_qs << QString();
    }

    void addressOfALink()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        const std::optional<QUrl> address = SocialLinks::linkAddress(link);
        // A refused link comes back as an empty optional and is compared as an empty string, which
        // is how the rows write a refusal.
        QCOMPARE(address ? address->toString() : QString(), opened);
    }

    void pressingOpensOrRefuses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("launcherAnswers");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("message");
        QTest::newRow("opened") << u"facebook.com/x"_qs << true << u"https://facebook.com/x"_qs << false;
        QTest::newRow("launcher fails") << u"facebook.com/x"_qs << false << u"https://facebook.com/x"_qs << true;
        // The launcher would answer true here, so the message can only come from the refusal
        // itself.
        QTest::newRow("refused scheme") << u"http-custom:payload"_qs << true << QString() << true;
        QTest::newRow("refused host") << u"https:///etc/passwd"_qs << true << QString() << true;
    }

    void pressingOpensOrRefuses()
    {
        QFETCH(QString, link);
        QFETCH(bool, launcherAnswers);
        QFETCH(QString, opened);
        QFETCH(bool, message);
        PlayerUser user;
        user.facebook = link;
        QStringList asked;
        QWidget window;
        window.resize(400, 300);
        // The window is the parent and deletes the widget; the launcher's list is declared before
        // the window and so outlives both.
        auto *links = new SocialLinks(
            user,
            [&asked, launcherAnswers](const QUrl &url) {
                asked.append(url.toString());
                return launcherAnswers;
            },
            &window);
        window.show();
        // Ends the test on a mismatch, so first() below is not reached with an empty list.
        QCOMPARE(links->buttons().size(), 1);
        QTest::mouseClick(links->buttons().first(), Qt::LeftButton);
        // A failing launcher has still been asked once; a refused link must not reach it at all.
        QCOMPARE(asked, opened.isEmpty() ? QStringList{} : QStringList{opened});
        const ui::SnackBar *snack = ui::SnackBarHost::of(&window)->current();
        QCOMPARE(snack != nullptr, message);
        if (snack)
            QCOMPARE(snack->message(), u"Impossible d'ouvrir ce lien."_qs);
    }

    void networksInOrderAndEmptyOnesDropped()
    {
        PlayerUser user;
        user.linkedin = u"linkedin.com/in/a"_qs;
        user.instagram = u""_qs;
        // Set after LinkedIn yet expected before it.
        user.facebook = u"facebook.com/a"_qs;
        SocialLinks links(user, [](const QUrl &) { return true; });
        QStringList labels;
        for (const ui::Button *button : links.buttons())
            labels.append(button->toolTip());
        QCOMPARE(labels, (QStringList{u"Facebook"_qs, u"LinkedIn"_qs}));
    }

    void onlyAnEmptyLinkShowsNothing()
    {
        PlayerUser user;
        user.instagram = u""_qs;
        QWidget window;
        auto *links = new SocialLinks(
            user, [](const QUrl &) { return true; }, &window);
        // A child is shown along with its window unless it was hidden explicitly, so the
        // visibility check means something only after this.
        window.show();
        QVERIFY(links->buttons().isEmpty());
        QVERIFY(!links->isVisible());
    }
};

KELZA_TEST_MAIN(TestSocialLinks)
#include "tst_social_links.moc"
