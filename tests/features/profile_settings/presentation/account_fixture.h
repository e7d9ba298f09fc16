#pragma once

#include "../../home/presentation/shell_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"

#include <QLineEdit>

namespace kelza::test {

// The signed-in member (id 2, "issa@club.test", "0701") over a loopback server, with a
// window that account pages are shown in.
struct AccountFixture : ShellFixture
{
    AccountFixture()
    {
        server.setRoute("GET", QStringLiteral("/api/auth/user"), ScriptedResponse::json(200, userJson(false)));
        QTRY_VERIFY(status() == SignInStatus::signedIn);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(900, 900);
    }

    // Shows `page` alone in the window (which owns it).
    template<typename W>
    W *show(W *page)
    {
        window.layout()->addWidget(page);
        window.show();
        return page;
    }

    const AppUser *user() { return signedInUser(container.read(authNotifierProvider)); }
};

template<typename W>
W *visibleChild(QWidget *root, const std::function<bool(W *)> &match)
{
    for (W *child : root->findChildren<W *>()) {
        if (child->isVisibleTo(root->window()) && match(child))
            return child;
    }
    return nullptr;
}

inline ui::Button *buttonOf(QWidget *root, const QString &text)
{
    return visibleChild<ui::Button>(root, [&](ui::Button *b) { return b->text() == text; });
}

inline ui::TextField *fieldOf(QWidget *root, const QString &label)
{
    return visibleChild<ui::TextField>(root, [&](ui::TextField *f) { return f->label() == label; });
}

inline QLabel *labelOf(QWidget *root, const QString &text)
{
    return visibleChild<QLabel>(root, [&](QLabel *l) { return l->text() == text; });
}

// Replaces the field's text as typing would (validators and length limits apply).
inline void typeInto(ui::TextField *field, const QString &text)
{
    field->lineEdit()->clear();
    field->lineEdit()->insert(text);
}

inline QString snackMessage(QWidget *context)
{
    const ui::SnackBar *snack = ui::SnackBarHost::of(context)->current();
    return snack ? snack->message() : QString();
}

// Presses the button `text` of the confirmation dialog open over `root`.
inline bool answerDialog(QWidget *root, const QString &text)
{
    if (!QTest::qWaitFor([root] { return root->findChild<ui::ModalDialog *>() != nullptr; }))
        return false;
    auto *dialog = root->findChild<ui::ModalDialog *>();
    for (ui::Button *button : dialog->findChildren<ui::Button *>()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace kelza::test
