#pragma once

#include "platform/error.h"

// The command line named an unknown command or option, or gave an option a value it cannot
// take; the message says which, and the command exits with status 2.
TALLYHOUR_ERROR_CLASS(UsageError);
