#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures of the main window's indicators and of the program itself, drawn in code so that
// they scale and need no image plugins.
enum class StatusImage {
    Active,
    Inactive,
    Stopped,
    Limit,
    Alarm,
    Update,
    Tracking,
    LastRecord,
    Backup
};

QPixmap statusPixmap(StatusImage kind);
QIcon programIcon();
