#pragma once

#include "platform/routing/back_guard.h"
#include "platform/ui/tokens.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelza {

class BackButton;
class ProviderContainer;

namespace ui {

class Label;
class RefreshAction;
class ScreenAction;

// The scaffold of every page: a top bar (the back arrow while the router can close the page,
// the title, the page's actions and its refresh button) above the body, a column of sections
// at most maxWidth wide, centred, inside the page margins, that scrolls (always, also when
// short). A page without a title has no top bar: a tab inside another page. A page that edits
// something asks before the user leaves it changed (askBeforeLeaving).
//
//   class TeamsListScreen : public ui::Page
//   TeamsListScreen::TeamsListScreen(ProviderContainer &container, QWidget *parent)
//       : ui::Page(container, parent)
//   {
//       setTitle(u"Équipes"_s);
//       addAction(createButton);
//       addSection(m_list);
//       setRefresh([this] { m_list->refresh(); });
//   }
class Page
    : public QWidget
    , public BackGuard
{
    Q_OBJECT

public:
    explicit Page(ProviderContainer &container, QWidget *parent = nullptr);
    ~Page() override;

    void setTitle(const QString &title);
    QString title() const;
    // Adds a widget at the end of the top bar (before the refresh button).
    void addAction(QWidget *action);
    // The page's refresh: F5 while the focus is in the page, and a refresh button in the top bar.
    void setRefresh(std::function<void()> refresh);
    RefreshAction *refreshAction() const { return m_refresh; }

    // Adds a full-width row under the top bar that stays while the body scrolls (a row of
    // section tabs), under the rows added before.
    void addBarRow(QWidget *row);
    // Puts `bar` under the body, across the page, where it stays while the body scrolls (a
    // field to write a message in).
    void setBottomBar(QWidget *bar);
    // Puts `action` over the body at its bottom-right corner, where it stays while the body
    // scrolls (a floating button). With `corner`, a part of the page that does not scroll (the
    // list beside an open conversation), it stands at that part's bottom-right corner instead,
    // and follows it. The page takes ownership of the action.
    void setFloatingAction(QWidget *action, QWidget *corner = nullptr);
    QWidget *floatingAction() const { return m_floating; }

    // Adds a section at the end of the column, `gapBelow` above the next one.
    void addSection(QWidget *section, int gapBelow = 0);
    // Adds a section that takes the height left (a page that does not scroll).
    void addFillingSection(QWidget *section);
    // The gap between sections added without their own.
    void setSectionSpacing(int spacing);
    void setMaxWidth(int width);
    // The space round the column: the page margins by default; none for a page that shows
    // another page edge to edge (a screen showing a team's page in place).
    void setBodyMargins(const QMargins &margins);
    static QMargins pageMargins();
    // Whether the body scrolls (the default) or fills the page's height.
    void setScrolls(bool scrolls);
    // Centres the sections vertically while they are shorter than the page (a form on its
    // own); they start at the top otherwise (the default).
    void setCentred(bool centred);

    // Going back (the back arrow, Escape, Alt+Left) while `hasChanges` holds asks "Abandonner les
    // modifications ?" first: confirming closes the page, cancelling keeps it with its edits. A
    // page closed by the program (after a save) does not ask.
    void askBeforeLeaving(std::function<bool()> hasChanges);
    bool mayGoBack() override;

    // A view the page shows in place of its usual body (a step of its own) takes every way back
    // first: while `closeView` is set, going back runs it instead of leaving, and the back arrow
    // shows. Clear it (an empty function) once the usual body is back.
    void setInnerBack(std::function<void()> closeView);
    bool takeBack() override;

    ProviderContainer &container() const { return m_container; }
    QWidget *topBar() const { return m_topBar; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QWidget *column() const { return m_column; }
    QVBoxLayout *columnLayout() const { return m_sections; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeFloatingAction();
    // Without the back arrow the title starts at the page margin, where the body starts.
    void alignTitle();

    ProviderContainer &m_container;
    QWidget *m_topBar;
    BackButton *m_back;
    QHBoxLayout *m_barRow;
    int m_barRows = 0;
    Label *m_title;
    QWidget *m_refreshButton = nullptr;
    RefreshAction *m_refresh = nullptr;
    QVBoxLayout *m_layout;
    QScrollArea *m_scrollArea;
    QWidget *m_content;
    QHBoxLayout *m_contentRow;
    QWidget *m_column;
    QVBoxLayout *m_sections;
    std::function<bool()> m_hasChanges;
    std::function<void()> m_innerBack;
    std::unique_ptr<ScreenAction> m_leave;
    QWidget *m_bottomBar = nullptr;
    QWidget *m_floating = nullptr;
    QPointer<QWidget> m_floatingCorner;
    bool m_scrolls = true;
    bool m_centred = false;
};

} // namespace ui
} // namespace kelza
