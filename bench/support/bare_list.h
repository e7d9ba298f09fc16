#pragma once

// The bare view most benchmarks measure a page against: a QListView (uniform item sizes) over
// a QStringListModel, alone in a shown window (under an optional widget) in stock Qt's look,
// that reads the server as the page does.

#include "support/bare_fetch.h"
#include "support/stock_look.h"

#include <QListView>
#include <QNetworkAccessManager>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QWidget>

namespace kelza::bench {

struct BareList
{
    explicit BareList(QSize size, QWidget *above = nullptr)
    {
        view->setUniformItemSizes(true);
        view->setModel(&model);
        auto *layout = new QVBoxLayout(&window);
        if (above)
            layout->addWidget(above);
        layout->addWidget(view);
        window.resize(size);
        stockLook(window);
        window.show();
    }

    // A new view in place of the one shown, over the model emptied (a page opened anew in a
    // window already shown).
    void renewView()
    {
        model.setStringList({});
        auto *fresh = new QListView;
        fresh->setUniformItemSizes(true);
        fresh->setModel(&model);
        delete window.layout()->replaceWidget(view, fresh);
        delete view;
        view = fresh;
    }

    // Reads `url` and gives the parsed answer to `show` (which fills the model), until the
    // window is complete; then paints it unless told not to.
    template<typename Show>
    bool fetch(const QUrl &url, Show show, bool paint = true)
    {
        return fetchAndShow(network, url, window, show, paint);
    }

    QNetworkAccessManager network;
    QWidget window;
    QListView *view = new QListView;
    QStringListModel model;
};

} // namespace kelza::bench
