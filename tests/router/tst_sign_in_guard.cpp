/*
 * Checks the redirect rule as a table of sign-in state, asked location and expected target. While
 * the state is unknown nothing moves; a visitor is sent to the sign-in page except from the login,
 * register and forgot-password pages, and a signed-in user is sent home from those same three.
 */
#include "router/sign_in_guard.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestSignInGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redirect_data()
    {
        QTest::addColumn<SignInStatus>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("target"); // empty: no redirect
        const auto unknown = SignInStatus::unknown, in = SignInStatus::signedIn, out = SignInStatus::signedOut;
        QTest::newRow("unknown, shell page") << unknown << "/teams"
                                             << "";
        QTest::newRow("unknown, sign-in page") << unknown << "/login"
                                               << "";
        QTest::newRow("visitor, home") << out << "/"
                                       << "/login";
        QTest::newRow("visitor, teams") << out << "/teams"
                                        << "/login";
        QTest::newRow("visitor, login") << out << "/login"
                                        << "";
        // The query takes no part in the match: this is still the sign-in page, and a redirect to
        // plain "/login" would lose the "next" value.
        QTest::newRow("visitor, login with query") << out << "/login?next=%2Fteams"
                                                   << "";
        QTest::newRow("visitor, register") << out << "/register"
                                           << "";
        QTest::newRow("visitor, forgot password") << out << "/forgot-password"
                                                  << "";
        // The path must match as a whole. A test by prefix would take "/login/more" for an open
        // page.
        QTest::newRow("visitor, login prefix") << out << "/login/more"
                                               << "/login";
        QTest::newRow("signed in, login") << in << "/login"
                                          << "/";
        QTest::newRow("signed in, register") << in << "/register"
                                             << "/";
        QTest::newRow("signed in, forgot password") << in << "/forgot-password?x"
                                                    << "/";
        QTest::newRow("signed in, teams") << in << "/teams"
                                          << "";
    }

    void redirect()
    {
        QFETCH(SignInStatus, status);
        QFETCH(QString, location);
        QFETCH(QString, target);
        // No redirect comes back as an empty optional, which value_or() turns into the empty
        // target used in the table.
        QCOMPARE(signInRedirect(status, RouterState::forLocation(location)).value_or(QString()), target);
    }
};

KELZA_TEST_GUILESS_MAIN(TestSignInGuard)
#include "tst_sign_in_guard.moc"
