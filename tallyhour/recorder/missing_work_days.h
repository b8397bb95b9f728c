#pragma once

#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/settings.h"

#include <QDate>

#include <functional>

class Prompts;

// Offers every weekday strictly between the last Stop ("LastDate") and today for documenting,
// whether or not it has records: the user decides. "CheckMissingWorkDays" is read again before
// each question, since the holiday dialog can switch the check off halfway. On Yes the day goes
// to the dialog through "AddMissingWorkDays" and documentDay shows the dialog.
void checkMissingWorkDays(Settings& settings, QDate today, Prompts& prompts,
                          const MessageTable& messages, const std::function<void()>& documentDay);
