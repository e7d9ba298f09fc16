#pragma once

namespace kelza {

// A page that has its say when the user goes back (the back arrow, Escape, Alt+Left): a
// changed form asks before it is abandoned. The router asks the top-most page when it is one.
class BackGuard
{
public:
    virtual ~BackGuard() = default;

    // True lets the page close now; false keeps it, and the page takes the way back itself later
    // (through Navigation::back) if the user agrees.
    virtual bool mayGoBack() = 0;

    // Asked first on every way back, also where the router has nowhere to go: true when the page
    // used it itself (it closed a view it shows in place of its body), and nothing more happens.
    virtual bool takeBack() { return false; }
};

} // namespace kelza
