#include "shared/widgets/brand_gradient.h"

#include "core/constants/app_theme.h"

namespace kelza {

namespace {

constexpr QColor kPitchGreen{0x0F, 0x3D, 0x2E};

} // namespace

QLinearGradient brandGradient(const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, AppColors::navyDeep);
    gradient.setColorAt(0.5, AppColors::navy);
    gradient.setColorAt(1.0, kPitchGreen);
    return gradient;
}

} // namespace kelza
