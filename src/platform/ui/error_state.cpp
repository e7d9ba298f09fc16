#include "platform/ui/error_state.h"

#include "platform/providers/error_message.h"
#include "platform/ui/button.h"
#include "platform/ui/empty_state.h"

#include <QVBoxLayout>

namespace kelza::ui {

ErrorState::ErrorState(std::exception_ptr error, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    Button *retry = nullptr;
    if (onRetry) {
        retry = new Button(Button::Kind::Outlined, QStringLiteral("Réessayer"));
        retry->setIconName(QStringLiteral("refresh"));
        connect(retry, &QPushButton::clicked, this, std::move(onRetry));
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EmptyState(QStringLiteral("cloud_off"), QStringLiteral("Impossible de charger"),
                                     errorMessageOf(error), retry, this));
}

} // namespace kelza::ui
