#pragma once

#include <QList>
#include <QWidget>

namespace kelza {

// The header of a record's page on the brand gradient: `leading` (an avatar), the title
// and subtitle in white, the `actions` at the end and, when given, `chips` below.
// Takes ownership of the views it is given.
class HeroHeader : public QWidget
{
    Q_OBJECT

public:
    HeroHeader(const QString &title, const QString &subtitle, QWidget *leading, QList<QWidget *> actions = {},
               QWidget *chips = nullptr, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelza
