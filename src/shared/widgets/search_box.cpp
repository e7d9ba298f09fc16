#include "shared/widgets/search_box.h"

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace kelza {

ui::Button *dressAsSearch(ui::TextField &field)
{
    field.setPrefixIconName(QStringLiteral("search"));
    field.setDense(true);
    auto *clear = ui::Button::icon(QStringLiteral("close"), QStringLiteral("Effacer la recherche"));
    clear->setObjectName(QStringLiteral("clearSearch"));
    field.setSuffixWidget(clear);
    clear->hide();
    return clear;
}

SearchBox makeSearchBox(const QString &name)
{
    auto *field = new ui::TextField;
    field->setObjectName(name);
    field->setHint(QStringLiteral("Rechercher ici"));
    return {field, dressAsSearch(*field)};
}

} // namespace kelza
