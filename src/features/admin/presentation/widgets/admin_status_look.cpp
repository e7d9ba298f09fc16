#include "features/admin/presentation/widgets/admin_status_look.h"

#include "platform/ui/color_math.h"
#include "platform/ui/data_table.h"
#include "shared/widgets/status_badge.h"

namespace kelza {

namespace {

// The alpha of a pale pill's fill, as StatusBadge and the table paint it.
constexpr int kStatusPillAlpha = 28;

} // namespace

AdminStatusLook adminStatusLook(const StatusOption &option)
{
    return {option.label, option.icon,
            [color = option.color](const ui::ThemeData &theme) { return readableStatusColor(color, theme); }};
}

QColor readableStatusColor(const QColor &color, const ui::ThemeData &theme)
{
    const QColor pill = ui::blend(theme.card.color, ui::withAlpha(color, kStatusPillAlpha));
    return ui::readableOn(color, pill, theme.colorScheme.onSurface);
}

QWidget *adminStatusBadge(const AdminStatusLook &look, QWidget *parent)
{
    auto *badge = new StatusBadge(look.label, look.color, look.icon, false, parent);
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

int adminStatusColumnWidth(AdminEntity entity, const QStringList &others)
{
    QStringList labels = others;
    for (const StatusOption &option : AdminStatus::options(entity))
        labels.append(option.label);
    return ui::DataTable::badgeColumnWidth(labels, true);
}

} // namespace kelza
