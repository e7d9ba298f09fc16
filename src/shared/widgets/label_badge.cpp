#include "shared/widgets/label_badge.h"

namespace kelza {

namespace {

constexpr int kOnDarkAlpha = 30;

} // namespace

LabelBadge::LabelBadge(const QString &label, ui::ColorRole color, const QString &icon, bool onDark, QWidget *parent)
    : StatusBadge(label,
                  onDark ? StatusBadge::ColorRole([](const ui::ThemeData &theme) { return theme.brand.onGradient; })
                         : StatusBadge::ColorRole(std::move(color)),
                  icon, false, parent)
{
    if (onDark)
        setPaleAlpha(kOnDarkAlpha);
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace kelza
