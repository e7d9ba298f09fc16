#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace kelza {

namespace ui {
struct ThemeData;
}

// The ball possession of both teams (percentages) as a ring of two sections: home in green,
// away in navy, each titled with its value without decimals and "%" in bold, white on the
// green (and on the navy of the light theme). A negative
// value is drawn as 0; when both are 0 the ring is grey in two equal sections, untitled.
class PossessionChart : public QWidget
{
    Q_OBJECT

public:
    struct Section
    {
        double value;
        std::function<QColor(const ui::ThemeData &)> color;
        QString title;
        std::function<QColor(const ui::ThemeData &)> titleColor;
    };

    PossessionChart(double home, double away, QWidget *parent = nullptr);

    // Home first, then away.
    const QList<Section> &sections() const { return m_sections; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Section> m_sections;
};

} // namespace kelza
