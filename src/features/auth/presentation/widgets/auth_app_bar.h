#pragma once

#include <QWidget>

class QHBoxLayout;

namespace kelza {

namespace ui {
class ThemedLabel;
}

class BackButton;
class ProviderContainer;

// The bar at the top of the sign-up, recovery and account pages: a back arrow (shown when
// there is a page to go back to), the title, then the page's actions.
class AuthAppBar : public QWidget
{
    Q_OBJECT

public:
    AuthAppBar(ProviderContainer &container, const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // Adds an action at the end of the bar; the bar takes ownership.
    void addAction(QWidget *action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeTitle();

    BackButton *m_back;
    ui::ThemedLabel *m_title;
    QHBoxLayout *m_row;
};

} // namespace kelza
