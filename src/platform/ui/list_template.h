#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QVBoxLayout;

namespace kelza {
class ProviderContainer;
}

namespace kelza::ui {

class CardView;
class DataTable;
class FailedReloadNotice;
class LoadMore;
class PageBar;

// The frame every list screen shows its records in, under a header slot (a search field, a
// filter row, chips, a card above the list): the faces of the records' state (a skeleton
// while the first load runs, the error with "Réessayer", the empty state, or the records as
// cards, as a table, or as a table from a width and cards below it), a thin progress line
// while a refresh runs over the rows on screen, the page bar under the records, and, over
// records that a failed load kept on screen, a notice that they are not the answer to what was
// asked last, with "Réessayer".
//
// Its typed form, RecordList<Row> (record_list.h), is what screens build: it watches the
// provider, filters, sorts and pages the records and drives the faces.
class ListTemplate : public QWidget
{
    Q_OBJECT

public:
    enum class Face { Loading, Error, Empty, Data };

    explicit ListTemplate(QWidget *parent = nullptr);
    ~ListTemplate() override;

    // Adds a widget to the header slot, above the records, with `gapBelow` under it. The gap
    // goes with the widget when the widget is hidden.
    void addHeader(QWidget *widget, int gapBelow);
    // The skeleton of the first load: `count` boxes `height` high, `gap` apart.
    void setSkeleton(int count, int height, int gap);
    // The empty state's glyph, title, optional message and optional action under them (a
    // button the screen shows or hides; the template owns it).
    void setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message = {},
                       QWidget *action = nullptr);
    // With both a table and cards: the table from this width of the list on, cards below it.
    void setTableFrom(int width);
    // Whether a load that follows an error keeps the error shown until it ends, rather than
    // the skeleton (a list that reloads on its own, every few seconds); off by default.
    void setKeepsErrorWhileReloading(bool keeps) { m_keepsError = keeps; }
    // The same measured on the window's width rather than the list's.
    void setTableFromWindow(int width);
    // Whether the records take the height left to the list, a table scrolling its own rows and
    // the page bar under them (a page that does not scroll), or are as tall as they are.
    void setFillsHeight(bool fills);
    // Whether the page bar also shows under the empty state (a page beyond the last one).
    void setPageBarWhenEmpty(bool shows);

    Face face() const { return m_face; }
    // Whether the records show as the table (a list with a table from a width, that wide).
    bool isWide() const { return m_wide; }
    CardView *cards() const { return m_cards; }
    DataTable *table() const { return m_table; }
    PageBar *pageBar() const { return m_pageBar; }
    // The end of a list that grows by pages, under the records (hidden unless used).
    LoadMore *loadMore() const { return m_loadMore; }
    // The widget of the face shown.
    QWidget *faceWidget() const;

    // "Réessayer", F5 and refreshAction() run the refresh (an invalidation of the provider).
    void setRefresh(std::function<void()> refresh);
    void refresh();
    // "Actualiser" (F5), for the page's top bar.
    QAction *refreshAction() const { return m_refreshAction; }
    // Whether a refresh runs with the rows on screen.
    bool isRefreshing() const;
    // Refreshes the failed list (its error shown, or its notice over the records a failed load
    // kept) each time the server answers again (serverReturnsProvider).
    void followServerReturns(ProviderContainer &container);
    // Whether the records shown are those a failed load kept, under its notice.
    bool showsFailedReload() const { return m_failedReloadShown; }
    FailedReloadNotice *failedReloadNotice() const { return m_failedReload; }
    // Whether the error face offers "Réessayer" (the default) or shows the error alone.
    void setRetryOffered(bool offered) { m_retryOffered = offered; }

Q_SIGNALS:
    // After every change of the face or of the records shown (filter, order, page, new data).
    void shown();
    // The list crossed the width of setTableFrom.
    void wideChanged(bool wide);

protected:
    void showLoading();
    void showError(std::exception_ptr error);
    // The records are given: the data face, or the empty face when none is shown.
    void showRecords(bool empty, bool refreshing);
    // The records shown from now on are those a load that failed with `error` kept: the notice
    // over them says so until forgetFailedReload(), the skeleton or the error face.
    void showFailedReload(const std::exception_ptr &error);
    void forgetFailedReload();
    // The data area's views, owned by the template.
    void setCardView(CardView *cards);
    void setDataTable(DataTable *table);
    // Called when the list width crosses the table's width.
    virtual void wideChangedEvent() { }

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFace(Face face);
    void updateDataViews();
    // The progress line over the top edge of the records.
    void placeProgress();

    QVBoxLayout *m_headers;
    FailedReloadNotice *m_failedReload;
    bool m_failedReloadShown = false;
    QWidget *m_progress;
    QWidget *m_skeleton = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_data;
    QVBoxLayout *m_dataLayout;
    CardView *m_cards = nullptr;
    DataTable *m_table = nullptr;
    QWidget *m_footer;
    PageBar *m_pageBar;
    LoadMore *m_loadMore;
    QVBoxLayout *m_faces;
    QAction *m_refreshAction;
    std::function<void()> m_refresh;
    std::shared_ptr<void> m_serverReturns;
    bool m_retryOffered = true;
    Face m_face = Face::Loading;
    std::optional<int> m_tableFrom;
    bool m_tableFromWindow = false;
    QPointer<QWidget> m_watchedWindow;
    bool m_fillsHeight = false;
    bool m_pageBarWhenEmpty = false;
    QVBoxLayout *m_layout;
    bool m_wide = false;
    bool m_keepsError = false;
};

} // namespace kelza::ui
