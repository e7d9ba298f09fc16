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
};

} // namespace kelza
