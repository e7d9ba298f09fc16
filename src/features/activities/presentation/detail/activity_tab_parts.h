#pragma once

#include "shared/models/person_ref.h"

#include <QString>

#include <optional>

class QVBoxLayout;
class QWidget;

namespace kelza {

class AppAvatar;

namespace media {
class NetworkImageLoader;
}

// The parts the tabs of an activity's page share.
namespace activity_tab_parts {

// A header row: `title` taking the free width, then `end` when given.
QWidget *header(const QString &title, QWidget *end = nullptr);
// The column of a card's content, inside `content`.
QVBoxLayout *cardColumn(QWidget *content);
// The circular picture of `person`, or "?" without person.
AppAvatar *personAvatar(media::NetworkImageLoader *loader, const std::optional<PersonRef> &person, int size);
// Puts `list` as the only content of `tab`, edge to edge, at the top.
void fill(QWidget *tab, QWidget *list);

} // namespace activity_tab_parts
} // namespace kelza
