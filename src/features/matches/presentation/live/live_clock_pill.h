#pragma once

#include <QWidget>

namespace kelza {

namespace ui {
class GlyphIcon;
class TabularLabel;
} // namespace ui

// The match clock on a rounded fill: a timer while it runs, a paused sign while it is
// stopped, then the clock text in tabular digits.
class LiveClockPill : public QWidget
{
    Q_OBJECT

public:
    explicit LiveClockPill(QWidget *parent = nullptr);

    void setClock(const QString &text, bool running);
    QString text() const;
    QString iconName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::GlyphIcon *m_icon;
    ui::TabularLabel *m_text;
};

} // namespace kelza
