/*
 * Builds cards and the parts inside them, and lets their content be replaced while the card stays.
 * Widgets that are cleared away disappear at once but are destroyed only when control is back in
 * the event loop, so a handler running in one of them may start the rebuild. The emptied column
 * itself remains, ready to be filled again.
 */
#include "shared/widgets/card_parts.h"

#include "core/constants/app_theme.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/kept_part.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace kelza {

CardDivider::CardDivider(int margin, QWidget *parent)
    : QWidget(parent)
    , m_margin(margin)
{
    // With a margin of 12 the widget is 25 high and the line is its row 12.
    setFixedHeight(2 * margin + 1); // kit: allow the one-pixel line between its margins
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, m_margin, width(), 1), ui::currentTheme().divider.color);
}

ProfileCard::ProfileCard(const QString &name, QWidget *parent)
    : ProfileCard(name, new QWidget, parent)
{ }

// Takes the content as an argument because two things need the same widget: the base card that
// holds it and the column laid out on it.
ProfileCard::ProfileCard(const QString &name, QWidget *content, QWidget *parent)
    : SurfaceCard(content, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), {}, parent)
    , m_content(content)
    , m_column(new QVBoxLayout(content))
{
    setObjectName(name);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

QVBoxLayout *ProfileCard::clear()
{
    // Deleting the items frees the places but not the widgets, which are children of the content.
    // The loop below finds them there, including those that sat in a nested layout or in none.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    for (QWidget *widget : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        widget->hide();
        // Later: the press that changed the data may come from a widget of this card.
        widget->deleteLater();
    }
    return m_column;
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Null for a spacer or a nested layout; such an item is deleted directly. A layout item
        // does not own its widget, so deleting the item leaves the widget alive until its own
        // deletion.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void replacePart(QLayout *layout, QWidget *&part, QWidget *next)
{
    // The caller's pointer already names the new part when the swap runs; the old one survives
    // only in this local.
    if (QWidget *old = std::exchange(part, next)) {
        swapPart(layout, old, next);
        return;
    }
    layout->addWidget(next);
    showPlaced(next);
}

void paintRoundedFill(QWidget *widget, const QColor &color, qreal radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

ui::Label *cardTitle(const QString &text, QWidget *parent)
{
    auto *title = new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }, parent);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setWordWrap(true);
    return title;
}

QWidget *iconTextLine(const QString &icon, const QString &text, const QString &name)
{
    constexpr int iconSize = 16;
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(new ui::GlyphIcon(icon, iconSize, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.colorScheme.onSurfaceVariant;
    }));
    auto *label = new ElidedLabel(
        text, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); });
    label->setObjectName(name);
    // The stretch gives the text all the width that the icon leaves.
    row->addWidget(label, 1);
    return line;
}

} // namespace kelza
