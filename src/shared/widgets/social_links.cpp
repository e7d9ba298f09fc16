#include "shared/widgets/social_links.h"

#include "platform/ui/button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

struct Network
{
    std::optional<QString> PlayerUser::*link;
    QString icon;
    QString label;
    // The network's own brand colour, the same in both themes.
    QColor color;
};

const QList<Network> &networks()
{
    static const QList<Network> list{
        {&PlayerUser::facebook, QStringLiteral("facebook"), QStringLiteral("Facebook"),
         QColor(0x18, 0x77, 0xF2)}, // kit: allow the network's own colour
        {&PlayerUser::twitter, QStringLiteral("alternate_email"), QStringLiteral("Twitter"),
         QColor(0x1D, 0xA1, 0xF2)}, // kit: allow the network's own colour
        {&PlayerUser::instagram, QStringLiteral("photo_camera"), QStringLiteral("Instagram"),
         QColor(0xE1, 0x30, 0x6C)}, // kit: allow the network's own colour
        {&PlayerUser::linkedin, QStringLiteral("work"), QStringLiteral("LinkedIn"),
         QColor(0x0A, 0x66, 0xC2)}, // kit: allow the network's own colour
    };
    return list;
}

} // namespace

SocialLinks::SocialLinks(const PlayerUser &user, UrlOpener opener, QWidget *parent)
    : QWidget(parent)
    , m_opener(allowListedUrlOpener(std::move(opener)))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    for (const Network &network : networks()) {
        const std::optional<QString> &link = user.*network.link;
        if (!link || link->isEmpty())
            continue;
        auto *button = ui::Button::icon(network.icon, network.label, this);
        button->setColors({.foreground = ui::ColorRole::fixed(network.color)});
        connect(button, &QPushButton::clicked, this, [this, target = *link] { open(target); });
        m_buttons.append(button);
    }
    if (m_buttons.isEmpty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto *row = new QWidget(this);
    auto *wrap = new ui::WrapLayout(AppSpacing::xxs, AppSpacing::xxs, row);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (ui::Button *button : std::as_const(m_buttons))
        wrap->addWidget(button);
    outer->addStretch();
    outer->addWidget(row);
    outer->addStretch();
}

std::optional<QUrl> SocialLinks::linkAddress(const QString &link)
{
    const QString text = link.startsWith(QLatin1String("http")) ? link : QStringLiteral("https://") + link;
    const QUrl url(text, QUrl::StrictMode);
    if (!isAllowedExternalUrl(url))
        return std::nullopt;
    return url;
}

void SocialLinks::open(const QString &link)
{
    const std::optional<QUrl> address = linkAddress(link);
    if (address && m_opener(*address))
        return;
    ui::showSnack(this, QStringLiteral("Impossible d'ouvrir ce lien."));
}

} // namespace kelza
