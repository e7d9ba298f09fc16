#include "shared/widgets/info_row.h"

#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

constexpr int kInfoRowIconSize = AppIconSize::row;
constexpr int kLabelWidth = 120; // kit: allow the column of the labels, the values lined up after it

} // namespace

InfoRow::InfoRow(const QString &icon, const QString &label, const std::optional<QString> &value, QWidget *valueView,
                 QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
    layout->setSpacing(0);
    layout->addWidget(new ui::GlyphIcon(
                          icon, kInfoRowIconSize,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; },
                          this),
                      0, Qt::AlignTop);
    layout->addSpacing(AppSpacing::sm);
    auto *labelView = new ui::Label(
        label, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, this);
    labelView->setFixedWidth(kLabelWidth);
    labelView->setWordWrap(true);
    layout->addWidget(labelView, 0, Qt::AlignTop);
    if (valueView) {
        m_value = valueView;
    } else {
        const QString shown = value && !value->isEmpty() ? *value : QStringLiteral("—");
        auto *valueLabel = new ui::Label(
            shown, [](const ui::ThemeData &t) { return t.textTheme.bodyLarge.withWeight(600); }, this);
        valueLabel->setWordWrap(true);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_value = valueLabel;
    }
    layout->addWidget(m_value, 1, Qt::AlignTop);
}

} // namespace kelza
