#pragma once

#include <QWidget>

namespace kelza {

// A glyph in the primary colour on a circle of that colour, tinted.
class IconBadge : public QWidget
{
    Q_OBJECT

public:
    IconBadge(const QString &iconName, int diameter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
};

} // namespace kelza
