#pragma once

#include <QWidget>

class QLabel;

namespace kelza {

namespace ui {
class Button;
}

// The bar at the top of the sign-up and recovery pages: a back arrow, then the title.
class AuthAppBar : public QWidget
{
    Q_OBJECT

public:
    explicit AuthAppBar(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

Q_SIGNALS:
    void backRequested();

private:
    void applyStyle();

    ui::Button *m_back;
    QLabel *m_title;
};

} // namespace kelza
