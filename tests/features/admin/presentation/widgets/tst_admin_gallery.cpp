// A gallery of the administration components, rendered at three widths in both themes: the
// list page in each of its states, the table, the page bar and the filter strip. Every text
// shown must read on what is behind it. The renderings go to "admin-gallery" in the test's
// working folder (or to $KELZA_SCREENSHOT_DIR).

#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/admin/data/admin_config.h"
#include "features/admin/presentation/widgets/admin_list_page.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"
#include "features/admin/presentation/widgets/name_cell.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "features/admin/presentation/widgets/pagination_bar.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/search_field.h"
#include "platform/ui/theme_manager.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

using Users = AdminListPage<AdminUserRow>;
using UsersValue = AsyncValue<PagedResult<AdminUserRow>>;

PagedResult<AdminUserRow> galleryUsersPage()
{
    const QList<std::tuple<QString, QString, QString, qint64>> people{
        {QStringLiteral("Diallo"), QStringLiteral("<b>Awa</b>"), QStringLiteral("awa@club.fr"), 1},
        {QStringLiteral("Koné"), QStringLiteral("Moussa"), QString(), 0},
        {QStringLiteral("Traoré"), QStringLiteral("Fatou Binta"), QStringLiteral("fatou.traore@exemple.org"), 3},
        {QStringLiteral("N'Guessan"), QStringLiteral("Yao"), QStringLiteral("yao@club.fr"), 6},
    };
    PagedResult<AdminUserRow> page;
    qint64 id = 0;
    for (const auto &[nom, prenoms, email, statut] : people) {
        AdminUserRow user;
        user.id = ++id;
        user.nom = nom;
        user.prenoms = prenoms;
        if (!email.isEmpty())
            user.email = email;
        user.statut = statut;
        page.data.append(user);
    }
    page.currentPage = 2;
    page.lastPage = 9;
    page.total = 131;
    page.perPage = 15;
    return page;
}

QList<AdminColumn<AdminUserRow>> userColumns()
{
    return {
        {.label = QStringLiteral("Utilisateur"),
         .cell = NameCell<AdminUserRow>{.title = [](const AdminUserRow &u) { return u.fullName(); },
                                        .subtitle = [](const AdminUserRow &u) { return u.email; }},
         .flex = 3,
         .sortKey = QStringLiteral("nom")},
        {.label = QStringLiteral("Statut"),
         .cell = {.kind = ui::CellKind::Badge,
                  .text =
                      [](const AdminUserRow &u) {
                          return AdminStatus::optionFor(AdminEntity::utilisateurs, u.statut).label;
                      },
                  .color =
                      [](const AdminUserRow &u, const ui::ThemeData &) {
                          return AdminStatus::optionFor(AdminEntity::utilisateurs, u.statut).color;
                      }},
         .width = 170,
         .sortKey = QStringLiteral("statut")},
        {.label = QStringLiteral("Téléphone"),
         .cell = {.kind = ui::CellKind::Text,
                  .text = [](const AdminUserRow &u) { return u.telephone.value_or(QString()); }}},
    };
}

QWidget *userCard(const AdminUserRow &user)
{
    auto *card = new ui::Card;
    auto *column = new QVBoxLayout(card);
    column->addWidget(new ui::Label(user.fullName(), [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }));
    column->addWidget(
        new ui::Label(user.email.value_or(QString()), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }));
    return card;
}

QWidget *filters()
{
    auto *search =
        new ui::SearchField({.mode = ui::SearchField::Mode::OnEnter, .hint = QStringLiteral("Rechercher ici")});
    auto *status =
        new admin::FilterDropdown<qint64>(QStringLiteral("Statut"),
                                          {{QStringLiteral("Tous les statuts"), std::nullopt},
                                           {QStringLiteral("Comptes"), std::nullopt, true},
                                           {QStringLiteral("Actif"), 1, false, QStringLiteral("check_circle")},
                                           {QStringLiteral("Suspendu"), 0, false, QStringLiteral("block")}},
                                          1, {}, 200);
    auto *order = new admin::OrderToggle(true);
    auto *bar = new admin::FilterBar({search, status, order});
    search->setFixedWidth(260);
    return bar;
}

Users *usersList(const UsersValue &value, const QString &title)
{
    auto *list = new Users;
    list->setHeading(title, QStringLiteral("Les comptes de la plateforme, vingt par page."),
                     new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Nouvel utilisateur")));
    list->setFilters(filters());
    list->setEmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur"),
                        QStringLiteral("Modifiez vos filtres de recherche."));
    list->showTable(userColumns());
    list->showCards(userCard, ui::singleColumn());
    list->setSort(QStringLiteral("nom"), true);
    list->setValue(value);
    return list;
}

QString outputFolder()
{
    const QString chosen = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    const QString folder = chosen.isEmpty() ? QDir::current().filePath(QStringLiteral("admin-gallery")) : chosen;
    QDir().mkpath(folder);
    return folder;
}

void settleGallery()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestAdminGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareScreens(); }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (const int width : {600, 800, 1300})
            for (const bool dark : {false, true})
                QTest::addRow("%d %s", width, dark ? "dark" : "light") << width << dark;
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        test::ScreenFixture f;
        const UsersValue loaded = UsersValue::data(galleryUsersPage());
        AdminScaffold page(f.container, AdminSection::users);
        page.addSection(usersList(loaded, QStringLiteral("Chargée")), AppSpacing::xl);
        page.addSection(usersList(loaded.asReloading(), QStringLiteral("En rechargement")), AppSpacing::xl);
        page.addSection(
            usersList(UsersValue::error(std::make_exception_ptr(Failure::noConnection())), QStringLiteral("En échec")),
            AppSpacing::xl);
        page.addSection(usersList(UsersValue::data({}), QStringLiteral("Vide")), AppSpacing::xl);
        page.addSection(usersList(UsersValue::loading(), QStringLiteral("Premier chargement")), AppSpacing::xl);
        auto *bar = new PaginationBar;
        bar->setPage(10, 10, 150, 15);
        page.addSection(bar);
        page.resize(width, 4200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        settleGallery();

        const QString scene = QStringLiteral("admin-gallery-%1-%2").arg(width).arg(dark ? "dark" : "light");
        QVERIFY(test::render(&page).save(QDir(outputFolder()).filePath(scene + QStringLiteral(".png")), "PNG", 80));
        // The page bar's gaps are three dots, too few pixels of one colour to measure; they are
        // drawn in the style of the range beside them, which is measured.
        const QList<test::TextContrast> measures = test::measureTexts(scene, &page, [](QWidget *widget) {
            const auto *label = qobject_cast<QLabel *>(widget);
            return label && label->text() == QStringLiteral("…");
        });
        QVERIFY(!measures.isEmpty());
        const QStringList failures = test::contrastFailures(measures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n  "))));
        for (Users *list : page.findChildren<Users *>())
            QCOMPARE(list->isWide(), width >= kAdminWideFrom);
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

KELZA_TEST_MAIN(TestAdminGallery)
#include "tst_admin_gallery.moc"
