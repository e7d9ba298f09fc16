#include "features/auth/presentation/widgets/centered_column.h"

#include "core/constants/app_theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMaxWidth = AppBreakpoints::formMaxWidth;
constexpr int kColumnMargin = AppSpacing::xl;

} // namespace

QScrollArea *centeredColumn(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);

    auto *canvas = new QWidget;
    content->setMaximumWidth(kMaxWidth);
    // The column takes the full width up to its maximum; the sides share what is left.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(content, kMaxWidth);
    row->addStretch(1);
    auto *column = new QVBoxLayout(canvas);
    column->setContentsMargins(kColumnMargin, kColumnMargin, kColumnMargin, kColumnMargin);
    column->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    area->setWidget(canvas);
    canvas->setAutoFillBackground(false); // setWidget turned it on
    return area;
}

} // namespace kelza
