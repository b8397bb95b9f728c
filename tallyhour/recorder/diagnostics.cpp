/*
 * Defines the recorder logging category that the header declares.
 */
#include "tallyhour/recorder/diagnostics.h"

Q_LOGGING_CATEGORY(recorderLog, "tallyhour.recorder")
