#pragma once

#include <QWidget>

namespace kelza::ui {

// The placeholder of a loading list: `itemCount` full-width skeleton boxes of
// `itemHeight`, 12 apart, inside 16 of padding. It does not scroll.
class SkeletonList : public QWidget
{
    Q_OBJECT

public:
    SkeletonList(int itemCount, int itemHeight, QWidget *parent = nullptr);
};

} // namespace kelza::ui
