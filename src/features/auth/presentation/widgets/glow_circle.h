#pragma once

#include <QColor>
#include <QWidget>

namespace kelza {

// A decorative filled circle of one colour and diameter; the pointer goes through it.
class GlowCircle : public QWidget
{
    Q_OBJECT

public:
    GlowCircle(const QColor &color, int diameter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace kelza
