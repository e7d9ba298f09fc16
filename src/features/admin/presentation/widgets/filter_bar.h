#pragma once

#include "platform/ui/filter_bar.h"

#include <QList>

// The filter strip of an administration list: the kit's bordered panel whose controls wrap
// onto further lines, 12 pixels apart, each centred on its line. It goes in the list's header
// (AdminListPage::setFilters); its controls are FilterDropdown, OrderToggle and the kit's
// search field (ui::SearchField, debounced).
//
//   auto *bar = new admin::FilterBar({search, statusChoice, order});
//   bar->addControl(other, 180);           // a control of exactly 180 pixels
// Where the whole strip writes one filter record, ui::QueryFilterBar<Filter> does the wiring.
namespace kelza::admin {

class FilterBar : public ui::FilterBar
{
    Q_OBJECT

public:
    explicit FilterBar(const QList<QWidget *> &children = {}, QWidget *parent = nullptr);
};

} // namespace kelza::admin
