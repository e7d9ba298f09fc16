#include "platform/routing/placeholder_page.h"

#include "platform/routing/back_button.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelza {

PlaceholderPage::PlaceholderPage(ProviderContainer &container, const QString &screen, QVariantMap arguments,
                                 std::any passedObject, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_arguments(std::move(arguments))
    , m_passedObject(std::move(passedObject))
{
    // The arguments are readable without naming this class, as a real screen's would be.
    setProperty("routeArguments", m_arguments);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(AppSpacing::xs, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
    bar->addWidget(new BackButton(container, this));
    bar->addStretch();

    // The screen's name is for the code and its tests; a user reads that the page is to come.
    auto *title = new QLabel(QStringLiteral("Bientôt disponible"), this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(title, 1);
}

} // namespace kelza
