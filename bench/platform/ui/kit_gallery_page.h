#pragma once

// The widget kit's gallery: one page showing every kit widget in its states, for the
// renderings of kit_gallery and the theme switches of bench_theme_switch.

class QWidget;

namespace kelza::ui {
class TextField;
}

struct KitGalleryPage
{
    QWidget *page = nullptr;
    kelza::ui::TextField *focused = nullptr; // the field shown with the keyboard focus
};

// The page, laid out in `window`.
KitGalleryPage buildKitGalleryPage(QWidget *window);
