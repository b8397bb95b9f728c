#pragma once

// Closes the modal box or window that is open now, if any, as its Escape button would: a
// question answers No. Its event loop ends, so the code that opened it goes on; quitting the
// application alone would leave that loop running.
void closeOpenBox();
