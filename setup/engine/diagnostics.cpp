/*
 * Defines the logging category that diagnostics.h declares.
 */
#include "setup/engine/diagnostics.h"

Q_LOGGING_CATEGORY(setupEngine, "setup.engine")
