#pragma once

// Qt reports a display it cannot open, or one that goes away, with several
// lines and then an abort, and libxcb adds an X server's refusal on stderr
// by itself. The program instead ends with one line on stderr and exit code 1.
void installPlatformErrorHandler();
void platformStarted(); // start-up went through: pass on what was held back
