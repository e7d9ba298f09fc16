#include "shared/widgets/people_filters.h"

#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tokens.h"
#include "shared/utils/football_constants.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>

namespace kelza {

namespace {

ui::DropDown *choiceField(const QString &label, const QString &allText, const QStringList &values,
                          const std::optional<QString> &current, const FilterChoice &onChoice, QWidget *parent)
{
    auto *field = new ui::DropDown(label, parent);
    field->addItem(allText, QVariant());
    for (const QString &value : values)
        field->addItem(value, value);
    if (current)
        field->setCurrentValue(*current);
    QComboBox *combo = field->comboBox();
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->view()->setTextElideMode(Qt::ElideRight);
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QObject::connect(field, &ui::DropDown::currentIndexChanged, field, [field, onChoice] {
        if (!onChoice)
            return;
        const QVariant value = field->currentValue();
        onChoice(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    return field;
}

} // namespace

PeopleFilters::PeopleFilters(PeopleFiltersOptions options, std::shared_ptr<Sleeper> sleeper, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_searchPause(std::move(sleeper), kDebounce)
{
    m_search = new ui::TextField(QString(), this);
    m_search->setHint(m_options.hint);
    m_search->setPrefixIconName(QStringLiteral("search"));
    m_search->setText(m_options.search);
    m_search->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_clear = ui::Button::icon(QStringLiteral("close"), QStringLiteral("Effacer"), m_search);
    m_search->setSuffixWidget(m_clear);
    m_clear->setVisible(!m_options.search.isEmpty());
    connect(m_clear, &QPushButton::clicked, this, &PeopleFilters::clear);
    connect(m_search, &ui::TextField::textChanged, this, &PeopleFilters::textEdited);

    if (m_options.showPoste)
        m_poste = choiceField(QStringLiteral("Poste"), QStringLiteral("Tous les postes"),
                              football_constants::allPositions(), m_options.poste, m_options.onPoste, this);
    if (m_options.showCategorie)
        m_categorie =
            choiceField(QStringLiteral("Catégorie"), QStringLiteral("Toutes les catégories"),
                        football_constants::ageCategories(), m_options.categorie, m_options.onCategorie, this);
    m_genre =
        choiceField(QStringLiteral("Genre"), QStringLiteral("Tous"),
                    {QStringLiteral("Masculin"), QStringLiteral("Féminin")}, m_options.genre, m_options.onGenre, this);
    new QGridLayout(this);
    arrange(width() >= kWideFrom);
}

void PeopleFilters::textEdited(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    m_searchPause.schedule([this, text] {
        if (m_options.onSearch)
            m_options.onSearch(text);
    });
}

void PeopleFilters::clear()
{
    m_searchPause.cancel();
    {
        const QSignalBlocker blocker(m_search);
        m_search->setText(QString());
    }
    m_clear->hide();
    if (m_options.onSearch)
        m_options.onSearch(QString());
}

void PeopleFilters::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideFrom;
    if (wide != m_wide)
        arrange(wide);
}

void PeopleFilters::arrange(bool wide)
{
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    auto *grid = static_cast<QGridLayout *>(layout());
    QList<QWidget *> choices;
    for (ui::DropDown *field : {m_poste, m_categorie, m_genre})
        if (field)
            choices.append(field);
    grid->removeWidget(m_search);
    for (QWidget *choice : std::as_const(choices))
        grid->removeWidget(choice);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 0);
    grid->setContentsMargins(0, 0, 0, 0);
    const int count = int(choices.size());
    if (wide) {
        grid->setHorizontalSpacing(AppSpacing::sm);
        grid->setVerticalSpacing(0);
        grid->addWidget(m_search, 0, 0);
        grid->setColumnStretch(0, 3);
        for (int i = 0; i < count; ++i) {
            grid->addWidget(choices.at(i), 0, i + 1);
            grid->setColumnStretch(i + 1, 2);
        }
    } else {
        grid->setHorizontalSpacing(AppSpacing::grid);
        grid->setVerticalSpacing(AppSpacing::grid);
        grid->addWidget(m_search, 0, 0, 1, count);
        for (int i = 0; i < count; ++i) {
            grid->addWidget(choices.at(i), 1, i);
            grid->setColumnStretch(i, 1);
        }
    }
    grid->invalidate();
}

} // namespace kelza
