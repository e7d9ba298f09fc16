#include "router/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelza {

PlaceholderPage::PlaceholderPage(const QString &screen, QVariantMap arguments, std::any passedObject, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_arguments(std::move(arguments))
    , m_passedObject(std::move(passedObject))
{
    auto *title = new QLabel(screen, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(title);
}

} // namespace kelza
