#pragma once

#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QString>
#include <QWidget>

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
class Form;
class TextField;
} // namespace ui

// Replaces the account's e-mail address ("email") or telephone number (any other type) in
// two steps: the new value is sent and a 6-digit code goes to it; the code is then confirmed,
// the signed-in user takes the server's updated record and the page closes.
class ContactChangeScreen : public ui::Page
{
    Q_OBJECT

public:
    ContactChangeScreen(ProviderContainer &container, const QString &type, QWidget *parent = nullptr);

    bool isEmail() const { return m_isEmail; }
    bool codeSent() const { return m_codeSent; }
    bool isBusy() const { return m_action.isRunning(); }

    // "a@b.c": one "@" between non-empty runs without "@" or blanks, and a dot after the "@".
    static bool isValidEmail(const QString &value);

private:
    void submit();
    void request();
    void confirm();
    void showStep();

    ProviderContainer &m_container;
    const bool m_isEmail;
    const QString m_type;
    bool m_codeSent = false;
    ui::TextField *m_value;
    ui::TextField *m_code;
    ui::Form *m_form;
    ui::Button *m_editAgain;
    ui::ScreenAction m_action;
};

} // namespace kelza
