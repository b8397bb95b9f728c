#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// How much a run shows: normal runs show the wizard, passive runs only a progress notice and
// error notices, silent runs no window at all.
enum class UiMode { Normal = 0, Passive = 1, Silent = 2 };

// The switches text of a run. Every switch test is a case-insensitive substring test, so switches
// are found anywhere and unknown ones are ignored. The value of "/D=" is left out of those tests:
// on Linux a folder such as /home/ann/silent would otherwise switch on "/SILENT".
class Switches {
public:
    Switches() = default;
    explicit Switches(const QString& text);

    const QString& text() const { return text_; }
    bool has(QStringView name) const;

    // "/SILENT", "/VERYSILENT" and "/QUIET" win over "/PASSIVE".
    UiMode uiMode() const;
    bool helpRequested() const;
    // "/DIAG" as the whole switches text: the diagnostic-log run.
    bool diagnosticOnly() const;
    // The default program folder of "/D=": up to the closing double quote when the value starts
    // with one, else up to the next "/" and trimmed. None when absent or empty.
    std::optional<QString> defaultFolder() const;

private:
    QString text_;
    QString testText_; // text_ without the "/D=" value
};
