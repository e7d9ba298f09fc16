#include "platform/routing/not_found_page.h"

#include "platform/ui/button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelza {

NotFoundPage::NotFoundPage(const QString &error, QWidget *parent)
    : QWidget(parent)
{
    auto *title = new QLabel(QStringLiteral("Page Not Found"), this);
    title->setObjectName(QStringLiteral("appBarTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);

    auto *message = new QLabel(error.isEmpty() ? QStringLiteral("page not found") : error, this);
    message->setObjectName(QStringLiteral("errorText"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);

    auto *home = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Home"), this);
    connect(home, &QPushButton::clicked, this, &NotFoundPage::homeRequested);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(message);
    layout->addWidget(home, 0, Qt::AlignHCenter);
    layout->addStretch();
}

} // namespace kelza
