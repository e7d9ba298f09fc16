#pragma once

#include "platform/ui/segmented_choice.h"

#include <functional>

// The order switch of an administration filter strip: "Croissant" (arrow up, true) and
// "Décroissant" (arrow down, false), exactly one selected, without a check mark. Choosing a
// segment calls `onChanged` with its value; setAscending shows a value without reporting it.
//
//   auto *order = new admin::OrderToggle(filter.ascending, [this](bool up) { setAscending(up); });
namespace kelza::admin {

class OrderToggle : public ui::SegmentedChoice
{
    Q_OBJECT

public:
    explicit OrderToggle(bool ascending, std::function<void(bool ascending)> onChanged = {}, QWidget *parent = nullptr);

    bool ascending() const;
    void setAscending(bool ascending);
};

} // namespace kelza::admin
