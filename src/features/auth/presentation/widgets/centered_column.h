#pragma once

class QScrollArea;
class QWidget;

namespace kelza {

// The body of the sign-in pages: `content` centred in a scrollable area, at most 420 wide.
// The area draws no background of its own, so the page's shows through.
QScrollArea *centeredColumn(QWidget *content, QWidget *parent = nullptr);

} // namespace kelza
