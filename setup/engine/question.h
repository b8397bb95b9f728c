#pragma once

#include <QString>

// A Yes/No question window. Closing the window counts as No.
enum class QuestionKind {
    InstallQuestion, // closing running programs before a patch or upgrade
    CreateDir,       // creating a missing program folder; Yes is the default button
};

struct Question {
    QuestionKind kind;
    QString title;
    QString text;
    QString yesText;
    QString noText;
    // The answer a silent run takes, since it cannot ask.
    bool silentAnswer;
};
