/*
 * Fills a given window with samples of the kit's widgets, in states fixed at build time such as
 * disabled, busy, in error or checked. Each helper builds one section as a box without a parent,
 * with its own layout inside; the page's vertical layout then stacks the boxes and hands them to
 * the window, which owns the whole tree. One text field is passed back out through the field
 * section, so that the caller can give it the focus once the window is shown.
 */
#include "kit_gallery_page.h"

#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/chip.h"
#include "platform/ui/count_badge.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_item.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/shimmer.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle_switch.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace kelza::ui;

namespace {

// Takes a pointer to a member of TextTheme rather than a style, so the label holds a function that
// looks the style up in whichever theme it is given. With &TextTheme::titleLarge it returns
// t.textTheme.titleLarge; a style copied here would stay that of one theme.
QLabel *text(const QString &value, TextStyle TextTheme::*style)
{
    return new Label(value, [style](const ThemeData &t) { return t.textTheme.*style; });
}

QWidget *buttons()
{
    // The layout is installed on the box, so each widget added to it becomes the box's child and
    // is deleted with it. The other sections rely on the same rule.
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->addWidget(new Button(Button::Kind::Filled, QStringLiteral("Enregistrer")));
    auto *disabled = new Button(Button::Kind::Filled, QStringLiteral("Désactivé"));
    disabled->setEnabled(false);
    row->addWidget(disabled);
    auto *busy = new Button(Button::Kind::Filled, QStringLiteral("Connexion"));
    busy->setBusy(true);
    row->addWidget(busy);
    auto *outlined = new Button(Button::Kind::Outlined, QStringLiteral("Réessayer"));
    outlined->setIconName(QStringLiteral("refresh"));
    row->addWidget(outlined);
    row->addWidget(new Button(Button::Kind::Text, QStringLiteral("Annuler")));
    row->addWidget(Button::icon(QStringLiteral("search"), QStringLiteral("Rechercher")));
    // The stretch takes the spare width, which keeps the buttons together on the left instead of
    // spreading them over the row.
    row->addStretch(1);
    return box;
}

// Writes the field to focus through the pointer, which must not be null. The box owns that field,
// so the caller only borrows it.
QWidget *fields(TextField **focused)
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    auto *rest = new TextField(QStringLiteral("E-mail"));
    rest->setHint(QStringLiteral("nom@exemple.fr"));
    *focused = new TextField(QStringLiteral("Nom"));
    (*focused)->setHint(QStringLiteral("Votre nom"));
    auto *error = new TextField(QStringLiteral("Téléphone"));
    error->setText(QStringLiteral("06 12"));
    error->setErrorText(QStringLiteral("Numéro invalide"));
    auto *password = new PasswordField(QStringLiteral("Mot de passe"));
    password->setText(QStringLiteral("secret"));
    auto *drop = new DropDown(QStringLiteral("Poste"));
    drop->addItem(QStringLiteral("Gardien"), 1);
    drop->addItem(QStringLiteral("Milieu offensif"), 2);
    drop->setCurrentIndex(1);
    auto *search = new TextField;
    search->setHint(QStringLiteral("Rechercher ici"));
    search->setPrefixIconName(QStringLiteral("search"));
    grid->setAlignment(Qt::AlignTop);
    // Each cell of this row is aligned to the top because the field with an error message may be
    // taller than its neighbours; without it they would be given the full height of the row.
    grid->addWidget(rest, 0, 0, Qt::AlignTop);
    grid->addWidget(*focused, 0, 1, Qt::AlignTop);
    grid->addWidget(error, 0, 2, Qt::AlignTop);
    grid->addWidget(password, 1, 0);
    grid->addWidget(drop, 1, 1);
    grid->addWidget(search, 1, 2);
    return box;
}

QWidget *selections()
{
    auto *box = new QWidget;
    auto *grid = new QGridLayout(box);
    auto *check = new CheckBox(QStringLiteral("Modifications apportées à votre compte"));
    check->setChecked(true);
    grid->addWidget(check, 0, 0);
    grid->addWidget(new CheckBox(QStringLiteral("Nouvelles publications")), 1, 0);
    auto *pub = new RadioButton(QStringLiteral("Public"));
    pub->setSubtitle(QStringLiteral("Les informations sont visibles par tous"));
    pub->setChecked(true);
    grid->addWidget(pub, 0, 1);
    grid->addWidget(new RadioButton(QStringLiteral("Privé")), 1, 1);
    auto *on = new Switch(QStringLiteral("Notifications"));
    on->setChecked(true);
    grid->addWidget(on, 0, 2);
    grid->addWidget(new Switch(QStringLiteral("Mode hors-ligne")), 1, 2);
    return box;
}

QWidget *chips()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    // A button group is exclusive by default, so checking one of these three chips unchecks the
    // others. The filter chips below stay out of it, which lets U17 be checked along with Tous.
    auto *group = new QButtonGroup(box);
    for (const QString &label : {QStringLiteral("Tous"), QStringLiteral("Mes équipes"), QStringLiteral("Suivies")}) {
        auto *chip = new Chip(label);
        group->addButton(chip);
        row->addWidget(chip);
    }
    // Buttons come back in the order they were added, so this is Tous; the loop must have run,
    // since first() needs a list that is not empty.
    group->buttons().first()->setChecked(true);
    auto *u17 = new Chip(QStringLiteral("U17"), Chip::Variant::Filter);
    u17->setChecked(true);
    row->addWidget(u17);
    row->addWidget(new Chip(QStringLiteral("U19"), Chip::Variant::Filter));
    auto *order = new SegmentedChoice;
    order->addSegment(QStringLiteral("Croissant"), 0, QStringLiteral("arrow_upward"));
    order->addSegment(QStringLiteral("Décroissant"), 1, QStringLiteral("arrow_downward"));
    row->addSpacing(16);
    row->addWidget(order);
    row->addStretch(1);
    return box;
}

QWidget *cardsAndMore()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    auto *card = new Card;
    auto *inside = new QVBoxLayout(card);
    inside->addWidget(text(QStringLiteral("FC Lions"), &TextTheme::titleLarge));
    inside->addWidget(text(QStringLiteral("18 membres · U17"), &TextTheme::bodyMedium));
    auto *badgeRow = new QHBoxLayout;
    badgeRow->addWidget(text(QStringLiteral("Notifications"), &TextTheme::labelLarge));
    auto *badge = new CountBadge;
    badge->setCount(1200);
    badgeRow->addWidget(badge);
    auto *small = new CountBadge;
    small->setCount(7);
    badgeRow->addWidget(small);
    badgeRow->addStretch(1);
    inside->addLayout(badgeRow);
    // The card and the skeleton column both get stretch 1, so they share the spare width equally.
    row->addWidget(card, 1);
    auto *skeleton = new QWidget;
    auto *bones = new QVBoxLayout(skeleton);
    for (int i = 0; i < 3; ++i) {
        auto *bone = new ShimmerBox(20);
        // These three boxes get colours of their own, the same whatever the theme; the fourth,
        // below, is given none and shows the box's default colours beside them.
        bone->setColors(QColor(0xE6EAEE), QColor(0xF6F8FA));
        bone->setFixedHeight(28);
        bones->addWidget(bone);
    }
    auto *themed = new ShimmerBox(12);
    themed->setFixedHeight(28);
    bones->addWidget(themed);
    row->addWidget(skeleton, 1);
    return box;
}

QWidget *navigation()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    auto *rail = new NavigationBar(NavigationItem::Place::Rail);
    rail->addItem(QStringLiteral("home"), {}, QStringLiteral("Accueil"));
    // addItem() returns the new item, so the badge can be set on it in the same statement.
    rail->addItem(QStringLiteral("groups"), {}, QStringLiteral("Équipes"))->setBadgeCount(3);
    rail->setCurrentIndex(0);
    row->addWidget(rail);
    auto *column = new QVBoxLayout;
    auto *tabs = new TabBar;
    tabs->addTab(QStringLiteral("Tableau de bord"), QStringLiteral("dashboard"));
    tabs->addTab(QStringLiteral("Membres"), QStringLiteral("people"));
    tabs->addTab(QStringLiteral("Performances"));
    column->addWidget(tabs);
    // The stretch between the tabs and the bar pushes the bar to the bottom, as far as the
    // section's height allows.
    column->addStretch(1);
    auto *bar = new NavigationBar(NavigationItem::Place::Bar);
    bar->addItem(QStringLiteral("home"), {}, QStringLiteral("Accueil"));
    bar->addItem(QStringLiteral("sports_soccer"), {}, QStringLiteral("Matchs"));
    bar->addItem(QStringLiteral("emoji_events"), {}, QStringLiteral("Compétitions"));
    bar->addItem(QStringLiteral("groups"), {}, QStringLiteral("Équipes"));
    bar->addItem(QStringLiteral("menu"), {}, QStringLiteral("Plus"))->setBadgeCount(1200);
    bar->setCurrentIndex(3);
    column->addWidget(bar);
    row->addLayout(column, 1);
    return box;
}

} // namespace

// The window must not have a layout yet, since Qt refuses a second one on the same widget. The
// pointers returned are borrowed: the field lives as long as the window's widgets do.
KitGalleryPage buildKitGalleryPage(QWidget *window)
{
    auto *page = new QVBoxLayout(window);
    page->setContentsMargins(24, 16, 24, 16);
    page->addWidget(text(QStringLiteral("Galerie du kit"), &TextTheme::headlineSmall));
    TextField *focused = nullptr;
    page->addWidget(buttons());
    page->addWidget(fields(&focused));
    page->addWidget(selections());
    page->addWidget(chips());
    page->addWidget(cardsAndMore());
    // This is the one section with a stretch factor, so extra height goes to it and the rail and
    // bar get room.
    page->addWidget(navigation(), 1);
    return {window, focused};
}
