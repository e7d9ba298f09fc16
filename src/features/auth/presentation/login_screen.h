#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kelza {

class AuthNotifier;
class MessageLine;
class ProviderContainer;

namespace ui {
class Button;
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

    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildForm();
    void submit();
    void setBusy(bool busy);
    void setError(const QString &error);
    void open(const QString &path);
    static QCoro::Task<> signIn(QPointer<LoginScreen> self, std::shared_ptr<AuthNotifier> notifier, QString identifier,
                                QString password);

    ProviderContainer &m_container;
    bool m_busy = false;
    ui::TextField *m_identifier;
    ui::TextField *m_password;
    MessageLine *m_error;
    ui::Button *m_submit;
    QWidget *m_smallGlow;
    QWidget *m_largeGlow;
};

} // namespace kelza
