#pragma once

// The process exit codes of setup: the caller (a script, a bootstrapper, the update module) reads
// the outcome of a run from them, so the values are fixed. A Linux exit status keeps only the low
// eight bits: RestartRequired reaches the caller as 194 (3010 modulo 256), no other code uses 194.
enum class ExitCode : int {
    Success = 0,                    // also: help shown, wizard closed after its finish page
    DescriptionUnreadable = 1,      // the setup description could not be read
    DescriptionInvalid = 2,         // missing section or value, or a forbidden combination
    CopyFailed = 3,                 // an error while copying files
    SystemFoldersFailed = 4,        // resolving the system folders failed
    ProgramPathsFailed = 5,         // resolving the program paths failed
    LogNotCreated = 6,              // the install log cannot be created
    ProgramsNotClosed = 7,          // running programs could not be closed, or the user refused
    OldUninstallInfoUnreadable = 8, // upgrade: the old version's uninstall information
    OldVersionNotRemoved = 9,       // upgrade: the old version could not be removed
    OldUninstallerCrashed = 10,     // upgrade: the old uninstaller seems to have crashed
    PatchSettingsNotChanged = 11,   // patch: the patched program's uninstall settings file
    AlreadyInstalled = 12,          // the program already seems installed
    OldRegistryUnreadable = 13,     // upgrade: the old version's registry lines
    NotEnoughDiskSpace = 14,
    RedirectionFailed = 15,        // file-system redirection could not be switched
    CustomCheckFailed = 16,        // a custom prerequisite check failed unexpectedly
    ComponentMissing = 17,         // a required component is missing and was not installed
    ComponentInstallFailed = 18,   // its installation failed
    ComponentInstallerFailed = 19, // its installer could not run
    NoPreviousVersion = 20,        // upgrade-only run without a previous version
    StartupFailed = 21,            // unexpected error while choosing the first window
    Cancelled = 22,                // the user cancelled
    PatchFailed = 23,              // patch: an error while installing
    PatchAlreadyInstalled = 24,    // passive or silent
    NothingToPatch = 25,           // passive or silent
    LicenceUnavailable = 26,       // the licence/disclaimer file is missing or unreadable
    VersionInChosenFolder = 27,    // upgrade: a kept version resides in the chosen folder
    CriticalError = 28,            // an error during the install run
    SystemNotSupported = 29,       // operating system too old, unsupported or excluded
    AdministratorRequired = 30,
    NotEnoughMemory = 31,
    ProcessorTooSlow = 32, // CPU speed or number of cores too low
    DisplayTooSmall = 33,
    ColourDepthTooLow = 34,
    FileAlreadyExists = 35, // a file to install already exists in the chosen folder
    RestartRequired = 3010, // install complete, a restart is needed and was not performed
};
