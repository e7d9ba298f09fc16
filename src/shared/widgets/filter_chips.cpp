#include "shared/widgets/filter_chips.h"

#include "core/constants/app_theme.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>

namespace kelza {

ui::ChipColors chipColors(ChipLook look)
{
    // White and navy in the light theme, navy and white in the dark one.
    ui::ChipColors colors{
        .outline =
            [](const ui::ThemeData &t) {
                return t.brightness == ui::Brightness::Dark ? AppExtraColors::darkOutline : AppColors::border;
            },
        .fill = [](const ui::ThemeData &t) { return t.colorScheme.surface; },
        .content = [](const ui::ThemeData &t) { return t.colorScheme.onSurface; },
    };
    if (look == ChipLook::filter) {
        colors.selectedFill = ui::ColorRole::fixed(AppColors::primary);
        colors.selectedContent = [](const ui::ThemeData &t) { return t.chip.secondaryLabelStyle.color; };
    } else {
        colors.selectedFill = [](const ui::ThemeData &t) { return t.colorScheme.onSurface; };
        colors.selectedContent = [](const ui::ThemeData &t) { return t.colorScheme.surface; };
    }
    return colors;
}

FilterChipBar::FilterChipBar(const QStringList &labels, int selected, ChipLook look, QWidget *parent)
    : ui::SidewaysScroll(new QWidget, parent)
    , m_selected(selected)
{
    auto *row = new QHBoxLayout(widget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    for (const QString &label : labels) {
        // Shown as written: a "&" is no shortcut mark.
        auto *chip = new ui::Chip(QString(label).replace(u'&', QStringLiteral("&&")), ui::Chip::Variant::Choice);
        chip->setColors(chipColors(look));
        const int index = int(m_chips.size());
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            showSelection();
            Q_EMIT chipTapped(index);
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
    showSelection();
}

void FilterChipBar::setSelectedIndex(int index)
{
    m_selected = index;
    showSelection();
}

void FilterChipBar::showSelection()
{
    for (qsizetype index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setChecked(index == m_selected);
}

} // namespace kelza
