#pragma once

#include <QLoggingCategory>

// Diagnostics of the install engine: details behind a message the user was told, and troubles a
// run survives. They reach standard error unless the category is turned off
// (QT_LOGGING_RULES="setup.engine=false").
Q_DECLARE_LOGGING_CATEGORY(setupEngine)
