#pragma once

#include <QWidget>

class QLabel;

namespace kelza {

class BackButton;
class ProviderContainer;

// The bar at the top of the sign-up and recovery pages: a back arrow (shown when there is a
// page to go back to, the sign-in page), then the title.
class AuthAppBar : public QWidget
{
    Q_OBJECT

public:
    AuthAppBar(ProviderContainer &container, const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

private:
    void applyStyle();

    BackButton *m_back;
    QLabel *m_title;
};

} // namespace kelza
