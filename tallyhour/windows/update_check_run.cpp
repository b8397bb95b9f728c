/*
 * Runs one update check on the calling thread. A busy cursor is pushed for the whole check, and
 * the program's prompts are wrapped so the normal cursor comes back before any box shows. The
 * UpdateCheck gets the program and data folders, the executable's file version, the message table
 * and the desktop's URL handler. busy and prompts are locals that outlive the temporary
 * UpdateCheck, so the references it holds stay valid for the whole run.
 */
#include "tallyhour/windows/update_check_run.h"

#include "platform/version_info.h"
#include "tallyhour/recorder/program_core.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {
// The busy cursor of the check, back to normal before any box of the check shows and when it
// ends.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack. The on_ flag makes sure this object pops its own
    // cursor at most once, whether release or the destructor comes first.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    void release() {
        if (on_) {
            QApplication::restoreOverrideCursor();
            on_ = false;
        }
    }

private:
    bool on_ = true;
};

// Prompts that first set the cursor back to normal.
class NormalCursorPrompts final : public Prompts {
public:
    NormalCursorPrompts(Prompts& prompts, BusyCursor& busy) : prompts_(prompts), busy_(busy) {}
    // Once released, the cursor stays normal for the rest of the check, also after the box closes.
    bool question(const QString& text) override {
        normal();
        return prompts_.question(text);
    }
    void notice(const QString& text) override {
        normal();
        prompts_.notice(text);
    }
    void errorBox(const QString& text) override {
        normal();
        prompts_.errorBox(text);
    }

private:
    void normal() { busy_.release(); }
    Prompts& prompts_;
    BusyCursor& busy_;
};
} // namespace

void runUpdateCheck(ProgramCore& core, const UpdateAddresses& addresses,
                    UpdateCheck::Variant variant) {
    const ProgramEnvironment& env = core.environment();
    BusyCursor busy;
    NormalCursorPrompts prompts(core.prompts(), busy);
    // The message lambda captures core by reference and looks up each line by its number when the
    // check asks for it.
    UpdateCheck({.programFolder = env.programFolder,
                 .dataFolder = env.dataFolder,
                 .version = readFileVersion(env.executablePath),
                 .addresses = addresses,
                 .message = [&core](int k) { return core.messages().line(k); },
                 .prompts = prompts,
                 .openPage = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }})
        .run(variant);
}
