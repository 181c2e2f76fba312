#include "Backend.h"
#include "Dom.h"
#include "Forms.h"
#include "WebPeers.h"

void Backend::initialize()
{
    // The page is the window system, and it is there before the program.
}

void Backend::endRunOnClose(TCustomForm &mainForm)
{
    static_cast<FormPeer &>(mainForm.Peer()).onClosed = [] { dom_end_run(); };
}

void Backend::runUntilClosed(TCustomForm &)
{
    // The page's events come in while the program waits here.
    dom_wait_until_closed();
}

void Backend::release()
{
    // The forms took their elements out of the page.
}
