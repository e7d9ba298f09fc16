#include "core/network/failure.h"
#include "kit_theme_fixture.h"
#include "platform/providers/provider_container.h"
#include "platform/screen/page.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/server_returns.h"
#include "support/test_main.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

using namespace kelza;

namespace {

// Holds an action until the test releases it.
class Gate : public QObject
{
    Q_OBJECT

public:
    // The awaiting coroutine resumes from the event loop.
    void release()
    {
        Q_EMIT released();
        QCoreApplication::processEvents();
    }

Q_SIGNALS:
    void released();
};

enum class Ending { success, failure, stdError, otherType };

QCoro::Task<> waitThenEnd(Gate *gate, Ending ending)
{
    co_await qCoro(gate, &Gate::released);
    switch (ending) {
    case Ending::success:
        co_return;
    case Ending::failure:
        throw Failure(QStringLiteral("Identifiants invalides"));
    case Ending::stdError:
        // Its text must reach neither the user nor the log.
        throw std::runtime_error("token=secret");
    case Ending::otherType:
        throw 42;
    }
}

QCoro::Task<> waitThenFail(Gate *gate, Failure failure)
{
    co_await qCoro(gate, &Gate::released);
    throw failure;
}

QCoro::Task<int> waitThenAnswer(Gate *gate)
{
    co_await qCoro(gate, &Gate::released);
    co_return 7;
}

// A screen with one action: the busy flags it went through and the texts it showed.
class Screen : public QWidget
{
public:
    explicit Screen(bool showUnexpected = true)
        : action(this,
                 {.setBusy = [this](bool busy) { busyStates.append(busy); },
                  .showError = [this](const QString &text) { error = text; },
                  .showUnexpected = showUnexpected})
    { }

    QList<bool> busyStates;
    QString error = QStringLiteral("not shown");
    int successes = 0;
    kelza::ui::ScreenAction action;
};

// A screen whose action disables its send button while it runs, as a composer does (and its
// field, when told): a back button, a field and the send button, in this order for the keyboard.
class ComposerScreen : public QWidget
{
public:
    explicit ComposerScreen(bool disablesField = false)
        : back(new kelza::ui::Button(kelza::ui::Button::Kind::Icon, {}, this))
        , field(new QLineEdit(this))
        , send(new kelza::ui::Button(kelza::ui::Button::Kind::Filled, QStringLiteral("Envoyer"), this))
        , action(this, {.setBusy = [this, disablesField](bool busy) {
                     if (disablesField)
                         field->setEnabled(!busy);
                     if (send)
                         send->setEnabled(!busy);
                 }})
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *widget :
             {static_cast<QWidget *>(back), static_cast<QWidget *>(field), static_cast<QWidget *>(send.data())})
            layout->addWidget(widget);
    }

    kelza::ui::Button *back;
    QLineEdit *field;
    QPointer<kelza::ui::Button> send;
    kelza::ui::ScreenAction action;
};

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(kelza::Failure)

class TestScreenAction : public QObject
{
    Q_OBJECT

    // The confirmation dialog open over `screen`, or null.
    static kelza::ui::ModalDialog *question(QWidget &screen)
    {
        return screen.findChild<kelza::ui::ModalDialog *>(QStringLiteral("confirmationDialog"));
    }
    static void answer(kelza::ui::ModalDialog *dialog, const QString &button)
    {
        for (kelza::ui::Button *candidate : dialog->findChildren<kelza::ui::Button *>())
            if (candidate->text() == button)
                QTest::mouseClick(candidate, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { kelza::ui::testing::useFixtureTheme(); }

    void endings_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("showUnexpected");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("successes");
        QTest::newRow("success") << Ending::success << true << "" << 1;
        QTest::newRow("failure shows its message") << Ending::failure << true << "Identifiants invalides" << 0;
        QTest::newRow("failure, even where others are hidden")
            << Ending::failure << false << "Identifiants invalides" << 0;
        QTest::newRow("std exception: the generic text") << Ending::stdError << true << "Une erreur est survenue." << 0;
        QTest::newRow("other type: the generic text") << Ending::otherType << true << "Une erreur est survenue." << 0;
        QTest::newRow("std exception, hidden") << Ending::stdError << false << "" << 0;
    }

    void endings()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, showUnexpected);
        QFETCH(QString, error);
        QFETCH(int, successes);
        Gate gate;
        Screen screen(showUnexpected);
        if (ending == Ending::stdError)
            QTest::ignoreMessage(QtWarningMsg, "screen action ended with std::runtime_error");
        if (ending == Ending::otherType)
            QTest::ignoreMessage(QtWarningMsg, "screen action ended with int");
        screen.action.run(waitThenEnd(&gate, ending), [&screen] { ++screen.successes; });
        QVERIFY(screen.action.isRunning());
        QCOMPARE(screen.busyStates, QList<bool>{true});
        QCOMPARE(screen.error, QString()); // cleared when the run starts

        gate.release();
        QVERIFY(!screen.action.isRunning());
        QCOMPARE(screen.busyStates, (QList<bool>{true, false}));
        QCOMPARE(screen.error, error);
        QCOMPARE(screen.successes, successes);
    }

    void serverReturnClearsItsAbsence_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("no connection") << Failure::noConnection() << true;
        QTest::newRow("no answer in time") << Failure::timeout() << true;
        QTest::newRow("refused by the server") << Failure(QStringLiteral("Identifiants invalides"), 422) << false;
    }

    // The error of a run that could not reach the server goes when the page is told the server
    // answers again; a refusal stays, and so does what a run under way shows.
    void serverReturnClearsItsAbsence()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, cleared);
        ProviderContainer container;
        kelza::ui::Page page(container);
        QString error;
        kelza::ui::ScreenAction action(&page, {.showError = [&error](const QString &text) { error = text; }});
        const auto serverReturns = [&container] {
            container.read(kelza::ui::serverReturnsProvider.notifier())->update([](int returns) {
                return returns + 1;
            });
            QCoreApplication::processEvents();
        };
        Gate gate;
        action.run(waitThenFail(&gate, failure));
        gate.release();
        QCOMPARE(error, failure.message());

        serverReturns();
        QCOMPARE(error, cleared ? QString() : failure.message());

        // A run that starts forgets it.
        action.run(waitThenFail(&gate, failure));
        error = QStringLiteral("shown while running");
        serverReturns();
        QCOMPARE(error, QStringLiteral("shown while running"));
        gate.release();
    }

    void unexpectedErrorsCanGoToACallback()
    {
        Gate gate;
        std::exception_ptr received;
        bool busy = false;
        QWidget widget;
        kelza::ui::ScreenAction action(&widget,
                                       {.setBusy = [&busy](bool b) { busy = b; },
                                        .onUnexpected = [&received](std::exception_ptr e) { received = e; }});
        QTest::ignoreMessage(QtWarningMsg, "screen action ended with int");
        action.run(waitThenEnd(&gate, Ending::otherType));
        gate.release();
        QVERIFY(!busy);
        QVERIFY(received);
    }

    void resultReachesTheScreen()
    {
        Gate gate;
        Screen screen;
        int answer = 0;
        screen.action.run(waitThenAnswer(&gate), [&answer](int value) { answer = value; });
        gate.release();
        QCOMPARE(answer, 7);
        QCOMPARE(screen.busyStates, (QList<bool>{true, false}));
    }

    // The screen goes while its action waits: when the action ends, nothing of it is touched
    // (run under the address sanitizer, a touch would be a use after free).
    void screenDeletedWhileWaiting_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("success") << Ending::success;
        QTest::newRow("failure") << Ending::failure;
        QTest::newRow("other error") << Ending::otherType;
    }

    void screenDeletedWhileWaiting()
    {
        QFETCH(Ending, ending);
        Gate gate;
        auto *screen = new Screen;
        bool touched = false;
        screen->action.run(waitThenEnd(&gate, ending), [&touched] { touched = true; });
        delete screen;
        if (ending == Ending::otherType)
            QTest::ignoreMessage(QtWarningMsg, "screen action of a closed screen ended with int");
        gate.release();
        QVERIFY(!touched);
    }

    // The action is made only once the user said yes; "Annuler" makes nothing, and a second
    // request while the question is open asks nothing more.
    void confirmThenRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("made");
        QTest::newRow("confirmed") << QStringLiteral("Retirer") << 1;
        QTest::newRow("cancelled") << QStringLiteral("Annuler") << 0;
    }

    void confirmThenRun()
    {
        QFETCH(QString, button);
        QFETCH(int, made);
        Gate gate;
        Screen screen;
        screen.show();
        int actionsMade = 0;
        const auto makeAction = [&actionsMade, &gate] {
            ++actionsMade;
            return waitThenEnd(&gate, Ending::failure);
        };
        const kelza::ui::Confirmation confirmation{QStringLiteral("Retirer ce membre ?"),
                                                   QStringLiteral("Awa Koné sera retirée de AS Lagune."),
                                                   QStringLiteral("Retirer"), true};
        screen.action.confirmThenRun(confirmation, makeAction, [&screen] { ++screen.successes; });
        QTRY_VERIFY(question(screen));
        QVERIFY(screen.action.isRunning());
        screen.action.confirmThenRun(confirmation, makeAction);
        QCOMPARE(screen.findChildren<kelza::ui::ModalDialog *>().size(), 1);
        QCOMPARE(actionsMade, 0);
        QVERIFY(screen.busyStates.isEmpty());

        answer(question(screen), button);
        QTRY_COMPARE(actionsMade, made);
        if (made) {
            QCOMPARE(screen.busyStates, QList<bool>{true});
            gate.release();
            QCOMPARE(screen.busyStates, (QList<bool>{true, false}));
            QCOMPARE(screen.error, QStringLiteral("Identifiants invalides"));
        } else {
            QVERIFY(screen.busyStates.isEmpty());
        }
        QVERIFY(!screen.action.isRunning());
        QCOMPARE(screen.successes, 0);
    }

    // The follow-up runs however the action ends, told how, before the result or the error
    // goes on; also once the screen that started it is gone.
    void thenRegardlessFollowsEveryEnding_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("error");
        QTest::newRow("done") << Ending::success << "";
        QTest::newRow("refused") << Ending::failure << "Identifiants invalides";
        QTest::newRow("other type") << Ending::otherType << "Une erreur est survenue.";
    }

    void thenRegardlessFollowsEveryEnding()
    {
        QFETCH(Ending, ending);
        QFETCH(QString, error);
        Gate gate;
        auto *screen = new Screen;
        QList<bool> followUps;
        QString errorAtFollowUp = QStringLiteral("not yet");
        screen->action.run(kelza::ui::thenRegardless(waitThenEnd(&gate, ending),
                                                     [&](bool done) {
                                                         followUps.append(done);
                                                         errorAtFollowUp = screen->error;
                                                     }),
                           [screen] { ++screen->successes; });
        if (ending == Ending::otherType)
            QTest::ignoreMessage(QtWarningMsg, "screen action ended with int");
        gate.release();
        QCOMPARE(followUps, QList<bool>{ending == Ending::success});
        QCOMPARE(errorAtFollowUp, QString()); // before the screen shows the ending
        QCOMPARE(screen->error, error);
        QCOMPARE(screen->successes, ending == Ending::success ? 1 : 0);

        // A result passes through; the follow-up runs once the screen is gone too.
        int answer = 0;
        screen->action.run(kelza::ui::thenRegardless(waitThenAnswer(&gate), [&](bool done) { followUps.append(done); }),
                           [&answer](int value) { answer = value; });
        delete screen;
        gate.release();
        QCOMPARE(followUps.size(), 2);
        QVERIFY(followUps.last());
        QCOMPARE(answer, 0);
    }

    // While a run disables the focused control, no other control takes the focus: the button
    // keeps it, a field lets it wait on the screen. It comes back as the run ends, however it
    // ends, unless the user moved it meanwhile; with the button gone, the screen holds it.
    void focusComesBack_data()
    {
        QTest::addColumn<QString>("focused"); // "send", "send from the keyboard", "field" or "disabled field"
        QTest::addColumn<QString>("meanwhile"); // "", "the user clicks the field" or "the button goes"
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("focusDuring"); // "send", "field" or "screen"
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("sent") << "send"
                              << "" << Ending::success << "send"
                              << "send";
        QTest::newRow("refused") << "send"
                                 << "" << Ending::failure << "send"
                                 << "send";
        QTest::newRow("from the keyboard, with its ring") << "send from the keyboard"
                                                          << "" << Ending::success << "send"
                                                          << "send";
        QTest::newRow("in a field that stays enabled") << "field"
                                                       << "" << Ending::success << "field"
                                                       << "field";
        QTest::newRow("in a field the run disables") << "disabled field"
                                                     << "" << Ending::success << "screen"
                                                     << "field";
        QTest::newRow("moved by the user meanwhile") << "send"
                                                     << "the user clicks the field" << Ending::success << "send"
                                                     << "field";
        QTest::newRow("button gone") << "send"
                                     << "the button goes" << Ending::success << "send"
                                     << "screen";
    }

    void focusComesBack()
    {
        QFETCH(QString, focused);
        QFETCH(QString, meanwhile);
        QFETCH(Ending, ending);
        QFETCH(QString, focusDuring);
        QFETCH(QString, focusAfter);
        ComposerScreen screen(focused == u"disabled field");
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        if (focused.endsWith(u"field"))
            screen.field->setFocus(Qt::MouseFocusReason);
        else
            screen.send->setFocus(focused == u"send" ? Qt::MouseFocusReason : Qt::TabFocusReason);
        const auto widgets = [&screen] {
            return QHash<QString, QWidget *>{
                {u"send"_qs, screen.send}, {u"field"_qs, screen.field}, {u"screen"_qs, &screen}};
        };
        Gate gate;
        screen.action.run(waitThenEnd(&gate, ending));
        QCOMPARE(QApplication::focusWidget(), widgets().value(focusDuring));
        if (meanwhile == u"the user clicks the field")
            QTest::mouseClick(screen.field, Qt::LeftButton);
        else if (meanwhile == u"the button goes")
            delete screen.send;
        gate.release();
        QCOMPARE(QApplication::focusWidget(), widgets().value(focusAfter));
        if (focused == u"send from the keyboard")
            QVERIFY(screen.send->showsFocusRing());
    }

    // Detached runs: no busy state, several at once; the error reaches the screen while it
    // lives, nothing once it is gone.
    void detachedRuns()
    {
        Gate gate;
        auto *screen = new Screen;
        QStringList shown;
        const auto showError = [&shown](const QString &text) { shown.append(text); };
        kelza::ui::ScreenAction::detached(screen, waitThenEnd(&gate, Ending::failure), showError);
        kelza::ui::ScreenAction::detached(screen, waitThenEnd(&gate, Ending::success), showError);
        kelza::ui::ScreenAction::detached(screen, waitThenEnd(&gate, Ending::otherType), showError);
        QTest::ignoreMessage(QtWarningMsg, "a detached screen action ended with int");
        gate.release();
        QCOMPARE(shown, (QStringList{u"Identifiants invalides"_qs, u"Une erreur est survenue."_qs}));
        QVERIFY(screen->busyStates.isEmpty());

        kelza::ui::ScreenAction::detached(screen, waitThenEnd(&gate, Ending::failure), showError);
        delete screen;
        gate.release();
        QCOMPARE(shown.size(), 2);
    }
};

KELZA_TEST_MAIN(TestScreenAction)
#include "tst_screen_action.moc"
