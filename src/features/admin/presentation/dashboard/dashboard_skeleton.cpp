#include "features/admin/presentation/dashboard/dashboard_skeleton.h"

#include "features/admin/application/admin_dashboard_figures.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "platform/ui/skeleton_box.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/columns_layout.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kSkeletonTitleWidth = 260; // kit: allow the placeholder of the page's title
constexpr int kSkeletonTitleHeight = 40; // kit: allow the placeholder of the page's title
constexpr int kSkeletonTileHeight = 130; // kit: allow the placeholder of a count tile
constexpr int kSkeletonTiles = 6;
constexpr int kSkeletonFirstCardHeight = 300; // kit: allow the placeholder of the first card
constexpr int kSkeletonSecondCardHeight = 260; // kit: allow the placeholder of the second card

// One shimmering shape of the page (`width`, or the whole width when none).
ui::SkeletonBox *skeletonShape(std::optional<int> width, int height, qreal radius, QWidget *parent = nullptr)
{
    return new ui::SkeletonBox(width, height, radius, parent); // kit: allow the page's own placeholder shapes
}

} // namespace

QWidget *dashboardSkeleton()
{
    auto *skeleton = new QWidget;
    skeleton->setObjectName(QStringLiteral("dashboardSkeleton"));
    auto *column = new QVBoxLayout(skeleton);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    column->addWidget(skeletonShape(kSkeletonTitleWidth, kSkeletonTitleHeight, AppRadius::sm));
    // The tiles stand in the columns of the count strip at this width, so that the strip takes
    // their place without moving them.
    auto *tiles = new QWidget(skeleton);
    tiles->setObjectName(QStringLiteral("skeletonTiles"));
    auto *grid = new ColumnsLayout(
        [tiles](int) { return admin_dashboard::kpiColumns(isAdminWide(tiles), tiles->window()->width()); },
        AppSpacing::sm, 0, tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kSkeletonTiles; ++i)
        grid->addWidget(skeletonShape(std::nullopt, kSkeletonTileHeight, AppRadius::lg, tiles));
    column->addWidget(tiles);
    column->addWidget(skeletonShape(std::nullopt, kSkeletonFirstCardHeight, AppRadius::hero));
    column->addWidget(skeletonShape(std::nullopt, kSkeletonSecondCardHeight, AppRadius::hero));
    column->addStretch(1);
    return skeleton;
}

} // namespace kelza
