#pragma once

#include <QLoggingCategory>

// Diagnostics of the recorder logic; they reach standard error unless the category is turned
// off (QT_LOGGING_RULES="tallyhour.recorder=false").
Q_DECLARE_LOGGING_CATEGORY(recorderLog)
