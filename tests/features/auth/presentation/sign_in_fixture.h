#pragma once

#include "../data/auth_fixture.h"

#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_retry_schedule.h"
#include "features/auth/application/auth_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/storage/storage_providers.h"
#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "router/app_router.h"
#include "support/sync_teardown.h"
#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace kelza::test {

inline const QString kLoginPath = QStringLiteral("/api/auth/login");

// The application's router and sign-in state over a loopback server, shown in a window.
// Nothing is stored at the start, so the router settles on "/login".
struct SignInFixture
{
    static void prepare()
    {
        prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    SignInFixture()
    {
        const QString databasePath = folder.filePath(QStringLiteral("db.sqlite"));
        container.overrideWith(apiClientProvider, std::shared_ptr<ApiClient>(auth.client.get(), [](ApiClient *) {}));
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(auth.credentials));
        container.overrideWith(preferencesStoreProvider,
                               std::shared_ptr<PreferencesStore>(&auth.preferences, [](PreferencesStore *) {}));
        container.overrideWith(appDatabaseProvider, [databasePath](Ref &) {
            return std::make_shared<AppDatabase>([databasePath] { return databasePath; });
        });
        container.overrideWith(syncRetrySleeperProvider, std::shared_ptr<Sleeper>(retrySleeper));
        useAppRouter(container);
        router = container.read(appRouterProvider);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window->resize(900, 900);
        window->show();
    }

    ~SignInFixture()
    {
        waitForShellRequests(container);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A retry the shell left waiting starts nothing now that the shell is gone.
        retrySleeper->completeAll();
        // The shell syncs after its first frame; that run must end before the client goes.
        waitForSyncEnd(container);
    }

    // The page of type W that the router shows, or none.
    template<typename W>
    W *shown() const
    {
        for (W *page : window->findChildren<W *>()) {
            if (page->isVisibleTo(window.get()))
                return page;
        }
        return nullptr;
    }

    AuthStatePtr state() { return container.read(authNotifierProvider); }

    AuthFixture auth;
    TemporaryFolder folder;
    std::shared_ptr<VirtualSleeper> retrySleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    ProviderContainer container;
    std::shared_ptr<Router> router;
    std::unique_ptr<QWidget> window;
};

// The visible field labelled `label` under `root`.
inline ui::TextField *fieldOf(QWidget *root, const QString &label)
{
    for (ui::TextField *field : root->findChildren<ui::TextField *>()) {
        if (field->label() == label && field->isVisibleTo(root))
            return field;
    }
    return nullptr;
}

// The visible button showing `text` under `root`.
inline ui::Button *buttonOf(QWidget *root, const QString &text)
{
    for (ui::Button *button : root->findChildren<ui::Button *>()) {
        if (button->text() == text && button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

// The visible label showing `text` under `root`.
inline QLabel *labelOf(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisibleTo(root))
            return label;
    }
    return nullptr;
}

// Replaces the field's text as typing would (validators and length limits apply); key
// clicks cannot carry accented letters.
inline void typeInto(ui::TextField *field, const QString &text)
{
    field->lineEdit()->clear();
    field->lineEdit()->insert(text);
}

// Whether the keyboard focus of `root`'s window is in `field`.
inline bool hasFocus(QWidget *root, ui::TextField *field)
{
    return field && root->window()->focusWidget() == field->lineEdit();
}

// Enter in `field`, as typed.
inline void pressEnter(ui::TextField *field)
{
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

// The message of the snack bar shown in the window of `context`, or an empty text.
inline QString snackMessage(QWidget *context)
{
    const ui::SnackBar *snack = ui::SnackBarHost::of(context)->current();
    return snack ? snack->message() : QString();
}

} // namespace kelza::test
