#pragma once

#include <chrono>

// The spacing, radius, breakpoint and duration tokens every widget is laid out with; the
// application's theme (core/constants/app_theme.h) gives them to the screens.

namespace kelza {

// Spacings between and around widgets, in logical pixels.
struct AppSpacing
{
    static constexpr int hair = 2;
    static constexpr int xxs = 4;
    static constexpr int chip = 6; // between chips; above and below a compact row
    static constexpr int xs = 8; // the banner's margin above and below
    static constexpr int sm = 12;
    static constexpr int form = 14; // between the rows of a form
    static constexpr int md = 16; // page margins; the banner's side margin
    static constexpr int lg = 20; // between sections; the app bar's title spacing
    static constexpr int xl = 24;
    static constexpr int xxl = 32;
    static constexpr int grid = 10; // between the tiles of a grid
};

// Corner radii, in logical pixels.
struct AppRadius
{
    static constexpr int point = 3; // the points of a chart
    static constexpr int sm = 10; // text buttons, icon squares
    static constexpr int tile = 12; // icon tiles
    static constexpr int md = 14; // buttons, inputs, snack bars, list tiles, navigation indicators
    static constexpr int field = 16; // score tiles
    static constexpr int fab = 18; // floating action button, pills of a clock
    static constexpr int lg = 20; // cards
    static constexpr int badge = 22; // the membership card
    static constexpr int hero = 24; // hero headers
    static constexpr int sheet = 28; // bottom sheets, a logo being chosen
    static constexpr int pill = 30; // chips
};

// Sizes of the pictures of people (avatars) and clubs (logos), in logical pixels.
struct AppAvatarSize
{
    static constexpr int xxs = 20;
    static constexpr int xs = 24;
    static constexpr int sm = 28; // in a line of text
    static constexpr int md = 32;
    static constexpr int lg = 36; // in a list row
    static constexpr int xl = 40; // in a tile
    static constexpr int xxl = 44;
    static constexpr int header = 56; // in the head of a card
    static constexpr int hero = 64;
    static constexpr int formBadge = 72; // the icon badge over a form of its own
    static constexpr int banner = 84; // a page's header, the sign-in emblem
    static constexpr int card = 92; // a person's card
    static constexpr int profile = 112; // the profile being edited
    static constexpr int editor = 128; // the logo being chosen
};

// Sizes of the glyphs inside controls, in logical pixels.
struct AppIconSize
{
    static constexpr int field = 20; // the eye at the end of a password field
    static constexpr int badge = 13; // beside the small label of a badge
    static constexpr int line = 16; // in a line of text
    static constexpr int row = 18; // before a row's label; a spinner in a button
    static constexpr int tile = 20; // in a tile
    static constexpr int mark = 22; // in the middle of a tile; a selection mark
};

// Window widths where the layout changes, and the widths that depend on them.
struct AppBreakpoints
{
    static constexpr int sidebar = 700; // from here a sidebar, below it the bottom bar
    static constexpr int extendedSidebar = 1000; // from here the sidebar shows its labels
    static constexpr int sidebarExtendedWidth = 264;
    static constexpr int sidebarNarrowWidth = 76;
    static constexpr int menuTileMinWidth = 170;
    static constexpr int formMaxWidth = 420; // a sign-in form's column
    static constexpr int pageMaxWidth = 1180; // the column of a page
    static constexpr int narrowPageMaxWidth = 640; // the column of a page showing one card
    static constexpr int twoCardColumns = 640; // a card grid's list width for two columns
    static constexpr int threeCardColumns = 1000; // and for three
    static constexpr int twoPanes = 900; // the width available from which two panes stand side by side
};

// Durations of the animations.
struct AppDurations
{
    static constexpr std::chrono::milliseconds themeChange{200};
    static constexpr std::chrono::milliseconds sidebarResize{200};
};

} // namespace kelza
