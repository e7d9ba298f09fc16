/*
 * Fills a sideways scrolling row with one choice chip per label and keeps the checked chip equal
 * to one stored index. A click doesn't move the selection: the bar shows the stored index again
 * and emits chipTapped, and the highlight moves once setSelectedIndex is called. The colours are
 * functions of the theme, so one ChipColors value serves both light and dark.
 */
#include "features/matches/presentation/widgets/filter_chips.h"

#include "core/constants/app_theme.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

bool darkTheme(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Dark;
}

} // namespace

ui::ChipColors chipColors(ChipLook look)
{
    ui::ChipColors colors{
        .outline =
            [](const ui::ThemeData &t) { return darkTheme(t) ? AppExtraColors::darkOutline : AppColors::border; },
        .fill = [](const ui::ThemeData &t) { return darkTheme(t) ? t.card.color : QColor(Qt::white); },
        .content = [](const ui::ThemeData &t) { return darkTheme(t) ? t.colorScheme.onSurface : AppColors::navy; },
    };
    if (look == ChipLook::filter) {
        colors.selectedFill = ui::ColorRole::fixed(AppColors::primary);
        colors.selectedContent = ui::ColorRole::fixed(Qt::white);
    } else {
        colors.selectedFill = [](const ui::ThemeData &t) {
            return darkTheme(t) ? t.colorScheme.onSurface : AppColors::navy;
        };
        colors.selectedContent = [](const ui::ThemeData &t) {
            return darkTheme(t) ? AppColors::navy : QColor(Qt::white);
        };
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
        // Taken before the append below, so it is the position this chip is about to get in
        // m_chips.
        const int index = int(m_chips.size());
        // A click can toggle the chip by itself, so the stored selection is put back first. With
        // m_selected 0, a tap on chip 2 leaves chip 0 checked and emits chipTapped(2). A slot that
        // calls setSelectedIndex(2) has the last word because the signal comes second.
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
    // An index outside the list, such as -1, matches no chip, so each one gets setChecked(false).
    for (qsizetype index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setChecked(index == m_selected);
}

} // namespace kelza
