#pragma once

#include "platform/ui/screen_action.h"
#include "shared/widgets/brand_gradient.h"

#include <QWidget>

namespace kelza {

class ProviderContainer;

namespace ui {
class Form;
class TextField;
} // namespace ui

// The sign-in page of "/login": an identifier (e-mail or telephone) and a password on the
// brand gradient, with the ways to the sign-up and the password recovery. A successful
// sign-in changes the sign-in state only; the router's guard then leaves this page.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(ProviderContainer &container, QWidget *parent = nullptr);

    bool isBusy() const { return m_signIn.isRunning(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm();
    void signIn();

    ProviderContainer &m_container;
    ui::TextField *m_identifier;
    ui::TextField *m_password;
    ui::Form *m_form;
    ui::ScreenAction m_signIn;
    QWidget *m_smallGlow;
    QWidget *m_largeGlow;
    BrandBackdrop m_backdrop;
};

} // namespace kelza
