#include "features/auth/presentation/sign_in_emblem.h"

#include "platform/ui/bundled_png.h"

// The resources of a static library are registered by hand, outside every namespace.
static void registerSignInResources()
{
    Q_INIT_RESOURCE(branding);
}

namespace kelza {

QPixmap signInEmblem(int height, qreal devicePixelRatio)
{
    static const bool registered = (registerSignInResources(), true);
    Q_UNUSED(registered)
    const QPixmap emblem =
        QPixmap::fromImage(ui::readBundledPng(QStringLiteral(":/assets/branding/logo_emblem_transparent.png")));
    QPixmap scaled = emblem.scaledToHeight(qRound(height * devicePixelRatio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

} // namespace kelza
