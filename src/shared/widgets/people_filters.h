#pragma once

#include "platform/async/debouncer.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class Sleeper;

namespace ui {
class Button;
class DropDown;
class TextField;
} // namespace ui

using FilterChoice = std::function<void(const std::optional<QString> &)>;

struct PeopleFiltersOptions
{
    // The search field's first text (later values never replace what was typed).
    QString search;
    std::optional<QString> genre;
    std::optional<QString> categorie;
    std::optional<QString> poste;
    bool showCategorie = false;
    bool showPoste = false;
    // The raw text, once typing has paused for 350 ms (at once for the close button).
    std::function<void(const QString &)> onSearch;
    // The chosen value, none for the "all" entry. An absent callback does nothing.
    FilterChoice onGenre;
    FilterChoice onCategorie;
    FilterChoice onPoste;
    QString hint = QStringLiteral("Rechercher ici");
};

// The filter bar of the people lists: a search field reported after a pause in typing,
// and the "Poste", "Catégorie" and "Genre" choices. One row from 720 pixels; below, the
// search field above a row of the choices.
class PeopleFilters : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDebounce{350};
    static constexpr int kWideFrom = 720;

    // `sleeper` times the pause in typing.
    PeopleFilters(PeopleFiltersOptions options, std::shared_ptr<Sleeper> sleeper, QWidget *parent = nullptr);

    ui::TextField *searchField() const { return m_search; }
    ui::Button *clearButton() const { return m_clear; }
    ui::DropDown *genreField() const { return m_genre; }
    ui::DropDown *categorieField() const { return m_categorie; }
    ui::DropDown *posteField() const { return m_poste; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void textEdited(const QString &text);
    void clear();
    void arrange(bool wide);

    PeopleFiltersOptions m_options;
    ui::TextField *m_search;
    ui::Button *m_clear;
    ui::DropDown *m_genre = nullptr;
    ui::DropDown *m_categorie = nullptr;
    ui::DropDown *m_poste = nullptr;
    // The pending report of the search text.
    Debouncer m_searchPause;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace kelza
