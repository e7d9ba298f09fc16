#pragma once

#include "shared/widgets/card_parts.h"

#include <QString>

#include <functional>

class QWidget;

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
}

// Opens a location ("/users/12") over the team's page.
using LocationOpener = std::function<void(const QString &location)>;

// `opener` when given, else the application's navigation over `container`.
LocationOpener openerOr(LocationOpener opener, ProviderContainer &container);

// A filled button in the theme's error colour ("Retirer").
ui::Button *dangerButton(const QString &text, const QString &iconName = {}, QWidget *parent = nullptr);

// Shows `message` in a snack bar over the window of `context`; nothing for an empty text.
void showErrorSnack(QWidget *context, const QString &message);

} // namespace kelza
