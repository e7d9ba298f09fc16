#pragma once

class QWidget;

// Whether an administration page shows its wide layout (tables) or its narrow one (cards):
// the width of the window the widget is in, not the widget's own.
//
//   m_list->setTableFromWindow(kAdminWideFrom);     // a list switching by itself
//   if (isAdminWide(this)) ...                      // a page laying out its own parts
namespace kelza {

inline constexpr int kAdminWideFrom = 1000;

bool isAdminWide(const QWidget *widget);

} // namespace kelza
