#pragma once

#include "platform/ui/color_role.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QGridLayout;

namespace kelza {

namespace ui {
class Label;
}

// The frame of every dashboard card: the title (and a subtitle under it), an optional trailing
// part beside the title from kTrailingBesideFrom of inner width and under it below, then the
// body. Light: the card's colour with a one-pixel border; dark: the brand gradient, white
// titles.
class DashboardCard : public QWidget
{
    Q_OBJECT

public:
    struct Parts
    {
        QString title;
        std::optional<QString> subtitle;
        QWidget *trailing = nullptr;
        QWidget *body = nullptr;
        bool dark = false;
    };

    explicit DashboardCard(Parts parts, QWidget *parent = nullptr);

    bool isDark() const { return m_dark; }
    // Whether the trailing part stands beside the title now.
    bool trailingBeside() const { return m_beside; }
    QWidget *trailing() const { return m_trailing; }
    QWidget *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTrailing(bool beside);

    bool m_dark;
    bool m_beside = false;
    QGridLayout *m_header;
    QWidget *m_titles;
    QWidget *m_trailing;
    QWidget *m_body;
};

// A small square with rounded corners in a colour: the mark of a legend item or a plan.
class ColourSquare : public QWidget
{
    Q_OBJECT

public:
    explicit ColourSquare(ui::ColorRole color, QWidget *parent = nullptr);
    QColor color() const { return m_color.resolve(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ColorRole m_color;
};

// The legend of a chart card: its items flow in lines, each a small rounded square in the
// item's colour and its label.
class DashboardLegend : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardLegend(const QList<std::pair<QString, ui::ColorRole>> &items, QWidget *parent = nullptr);
};

} // namespace kelza
