#pragma once

#include "platform/ui/label.h"
#include "shared/widgets/surface_card.h"

#include <QWidget>

class QLayout;
class QVBoxLayout;

namespace kelza {

// A thin line across a card in the theme's divider colour, with `margin` above and below.
class CardDivider : public QWidget
{
    Q_OBJECT

public:
    explicit CardDivider(int margin = 12, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_margin;
};

// A card of the profile whose content is built again as its data changes.
class ProfileCard : public SurfaceCard
{
    Q_OBJECT

public:
    explicit ProfileCard(const QString &name, QWidget *parent = nullptr);

    // Empties the card (its widgets are deleted; take out first what should survive) and
    // gives the column to fill.
    QVBoxLayout *clear();
    QVBoxLayout *column() const { return m_column; }
    QWidget *content() const { return m_content; }

private:
    ProfileCard(const QString &name, QWidget *content, QWidget *parent);

    QWidget *m_content;
    QVBoxLayout *m_column;
};

// Takes every item out of `layout`, hiding its widget and deleting it later (the press that
// led here may come from one of them).
void clearLayout(QLayout *layout);

// Puts `next` in the place of `part` in `layout` (see swapPart), or adds it when `part` is null,
// and makes it the part.
void replacePart(QLayout *layout, QWidget *&part, QWidget *next);

// Fills `widget` with `color`, its corners rounded by `radius`.
void paintRoundedFill(QWidget *widget, const QColor &color, qreal radius);

// One line of an icon and a text cut with an ellipsis, in the muted body style; `name` is the
// object name of the text.
QWidget *iconTextLine(const QString &icon, const QString &text, const QString &name);

// The title of a profile card.
ui::Label *cardTitle(const QString &text, QWidget *parent = nullptr);

} // namespace kelza
