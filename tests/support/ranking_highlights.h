#pragma once

// What the highlight cards of a leaderboard show.

#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/surface_card.h"
#include "support/widget_queries.h"

#include <QString>
#include <QWidget>

namespace kelza::test {

// The name and the value line of one highlight card ("" without a value line), and whether
// it shows an avatar.
struct ShownHighlight
{
    QString player;
    QString value;
    bool avatar = false;
};

// The highlight card titled `title` under `parent`; "no card" unless there is exactly one.
inline ShownHighlight shownHighlight(const QWidget &parent, const QString &title)
{
    const QList<SurfaceCard *> cards = shown<SurfaceCard>(parent, title);
    if (cards.size() != 1)
        return {QStringLiteral("no card"), {}, false};
    const QList<ElidedLabel *> values = shown<ElidedLabel>(*cards.first(), QStringLiteral("highlightValue"));
    return {shown<ElidedLabel>(*cards.first(), QStringLiteral("highlightPlayer")).value(0)->fullText(),
            values.isEmpty() ? QString() : values.first()->fullText(), !shown<AppAvatar>(*cards.first()).isEmpty()};
}

} // namespace kelza::test
